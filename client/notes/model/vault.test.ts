import { describe, expect, it } from "vitest";
import type { NoteSummary } from "../../protocol";
import { buildFolderTree, folderDropTarget, isBlank, moveChoices, visibleNotes } from "./vault";
import { parseLabels, wordCount } from "./noteText";

const summary = (id: string, folder = "", extra: Partial<NoteSummary> = {}): NoteSummary => ({
  id,
  title: id,
  excerpt: "text",
  folder,
  contextTags: [],
  workspaceId: null,
  shared: false,
  ...extra,
});

describe("the vault", () => {
  it("builds ancestors for deep folders and counts what lies under them", () => {
    const tree = buildFolderTree([summary("n", "A/B/C"), summary("r"), summary("z", "a2")]);
    expect(tree.root.map((n) => n.id)).toEqual(["r"]);
    const a = tree.folders[0];
    expect([a.name, a.count, a.notes.length]).toEqual(["A", 1, 0]);
    expect([a.children[0].name, a.children[0].count]).toEqual(["B", 1]);
    expect(a.children[0].children[0].notes.map((n) => n.id)).toEqual(["n"]);
  });

  it.each([
    ["A", "A/B", null],
    ["A/B", "", "B"],
    ["A/B", "A", null],
    ["Q1", "", null],
    ["Work/Projects", "Other", "Other/Projects"],
  ])("drops folder %s on %s", (source, dest, result) => {
    expect(folderDropTarget(source, dest)).toBe(result);
  });

  it("offers every other folder in the move chooser", () => {
    expect(moveChoices("A/B", ["A", "A/B", "A/B/C", "D"])).toEqual(["D"]);
  });

  it.each([
    ["# - []", true],
    ["# word", false],
    ["", true],
  ])("excerpt %j is blank: %s", (excerpt, blank) => {
    expect(isBlank({ excerpt })).toBe(blank);
  });

  it("filters by workspace, blankness, label and search in that order", () => {
    const notes = [
      summary("hidden", "", { workspaceId: "w2" }),
      summary("shared", "", { workspaceId: "w2", shared: true, contextTags: ["x"] }),
      summary("personal", "Work", { contextTags: ["x"] }),
      summary("blank", "", { excerpt: "#" }),
    ];
    const base = {
      hiddenWorkspaceIds: ["w2"],
      personalWorkspaceId: "w1",
      emptyOnly: false,
      label: null,
      search: "",
    };
    expect(visibleNotes(notes, base).map((n) => n.id)).toEqual(["shared", "personal", "blank"]);
    expect(visibleNotes(notes, { ...base, emptyOnly: true }).map((n) => n.id)).toEqual(["blank"]);
    expect(visibleNotes(notes, { ...base, label: "x", search: " WORK " }).map((n) => n.id)).toEqual(
      ["personal"],
    );
  });

  it("reads labels and counts words", () => {
    expect(parseLabels("b, a, b, ,")).toEqual(["b", "a"]);
    expect(wordCount("# Title\n\n`code` and **bold**")).toEqual({ words: 3, minutes: 1 });
    expect(wordCount("  ")).toEqual({ words: 0, minutes: 0 });
  });
});
