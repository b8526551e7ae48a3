// The note saver against a stand-in for the service that keeps versions and refuses stale saves.
import { describe, expect, it } from "vitest";
import { ApiError, type Note } from "../../protocol";
import { NOTE_CONFLICT } from "../../protocol/endpoints/notes";
import type { NoteFields } from "../model/merge3";
import { NoteSaver, type NoteSaverPorts } from "./noteSaver";

function note(content: string, version: number): Note {
  return {
    id: "n1",
    title: "Shared",
    folder: "",
    contextTags: [],
    workspaceId: null,
    shared: false,
    content,
    updatedAt: `2026-01-01T00:00:0${version}.000Z`,
    isArchived: false,
    access: "owner",
    sharedBy: null,
    version,
  };
}

function service(start: Note) {
  let current = start;
  const copies: string[] = [];
  const replaced: string[] = [];
  let offline = false;
  const ports: NoteSaverPorts = {
    save: async (_id, body: NoteFields & { baseVersion: number }) => {
      if (offline) throw new ApiError(0, "NETWORK", "Network request failed");
      if (body.baseVersion !== current.version) {
        throw new ApiError(409, NOTE_CONFLICT, "changed", { note: current });
      }
      current = { ...current, ...body, version: current.version + 1 };
      return current;
    },
    fileConflictCopy: async (other) => {
      copies.push(other.content);
      return "Shared (conflict copy)";
    },
    stored: () => {},
    replaced: (fields) => replaced.push(fields.content),
    conflict: () => {},
    state: () => {},
    setTimer: () => () => {},
  };
  return {
    ports,
    copies,
    replaced,
    get current() {
      return current;
    },
    /** Another device saves. */
    elsewhere(content: string) {
      current = { ...current, content, version: current.version + 1 };
      return current;
    },
    setOffline(on: boolean) {
      offline = on;
    },
  };
}

const base = "Alpha\n\nBeta\n\nGamma";

describe("NoteSaver", () => {
  it("merges edits of different paragraphs made on two devices", async () => {
    const svc = service(note(base, 1));
    const saver = new NoteSaver(svc.current, svc.ports);
    svc.elsewhere("Alpha\n\nBeta\n\nGamma B");
    saver.edit({ content: "Alpha A\n\nBeta\n\nGamma" });
    await saver.flush();
    expect(svc.current.content).toBe("Alpha A\n\nBeta\n\nGamma B");
    expect(svc.copies).toEqual([]);
    expect(svc.replaced).toEqual(["Alpha A\n\nBeta\n\nGamma B"]);
  });

  it("keeps the typist's line and files the other version as a copy", async () => {
    const svc = service(note(base, 1));
    const saver = new NoteSaver(svc.current, svc.ports);
    svc.elsewhere("Alpha\n\nBeta theirs\n\nGamma");
    saver.edit({ content: "Alpha\n\nBeta mine\n\nGamma" });
    await saver.flush();
    expect(svc.current.content).toBe("Alpha\n\nBeta mine\n\nGamma");
    expect(svc.copies).toEqual(["Alpha\n\nBeta theirs\n\nGamma"]);
  });

  it("takes a newer version when nothing is unsaved, and merges it when something is", async () => {
    const svc = service(note(base, 1));
    const saver = new NoteSaver(svc.current, svc.ports);
    saver.arrive(svc.elsewhere("Alpha 2\n\nBeta\n\nGamma"));
    expect(saver.current.content).toBe("Alpha 2\n\nBeta\n\nGamma");
    saver.edit({ content: "Alpha 2\n\nBeta\n\nGamma mine" });
    saver.arrive(svc.elsewhere("Alpha 3\n\nBeta\n\nGamma"));
    await saver.flush();
    expect(svc.current.content).toBe("Alpha 3\n\nBeta\n\nGamma mine");
  });

  it("keeps the draft through a failed save and sends it whole with the next one", async () => {
    const svc = service(note(base, 1));
    const saver = new NoteSaver(svc.current, svc.ports);
    svc.setOffline(true);
    saver.edit({ content: "offline edit" });
    await saver.flush();
    expect(saver.hasUnsavedEdits).toBe(true);
    svc.setOffline(false);
    saver.edit({ title: "Renamed" });
    await saver.flush();
    expect(svc.current).toMatchObject({ content: "offline edit", title: "Renamed", version: 2 });
    expect(saver.hasUnsavedEdits).toBe(false);
  });
});
