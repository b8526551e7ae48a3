import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";

const pushed: Array<[string, unknown]> = [];
vi.mock("../../services/settings", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../../services/settings")>();
  return {
    ...actual,
    pushServerPref: (key: string, value: unknown) => pushed.push([key, value]),
    registerServerPref: vi.fn(),
  };
});

import { WHATS_NEW } from "./entries";
import { WhatsNewButton } from "./WhatsNewButton";
import { WhatsNewPanel, releaseTime } from "./WhatsNewPanel";
import {
  WHATS_NEW_SEEN_KEY,
  hydrateWhatsNewSeen,
  reloadWhatsNewForTest,
  unseenCount,
} from "./whatsNewStore";

const entries = WHATS_NEW;

beforeEach(() => {
  localStorage.clear();
  pushed.length = 0;
  reloadWhatsNewForTest();
});

describe("the unseen count", () => {
  it.each([
    [null, 7],
    ["2026-07-nested-note-folders", 0],
    [entries[3].id, 3],
    ["an entry no longer listed", 7],
  ])("with %s seen is %i", (seen, count) => {
    expect(unseenCount(entries, seen)).toBe(count);
  });

  it("ships seven entries, the newest first", () => {
    expect(entries).toHaveLength(7);
    expect(entries[0]).toMatchObject({
      id: "2026-07-nested-note-folders",
      title: "Nested note folders",
    });
    const times = entries.map((e) => new Date(e.releasedAt).getTime());
    expect([...times].sort((a, b) => b - a)).toEqual(times);
  });
});

describe("the button and the panel", () => {
  it("counts what is new, marks everything seen on opening, and closes on Escape", async () => {
    const user = userEvent.setup();
    render(
      <>
        <WhatsNewButton />
        <WhatsNewPanel />
      </>,
    );
    await user.click(screen.getByRole("button", { name: "What's new — 7 new" }));
    const panel = screen.getByRole("dialog", { name: "What's new" });
    expect(panel).toHaveTextContent("The latest features and improvements in tuvo.");
    expect(panel.querySelectorAll("li")).toHaveLength(7);
    expect(screen.getByRole("button", { name: "What's new" })).toBeInTheDocument();
    expect(JSON.parse(localStorage.getItem(WHATS_NEW_SEEN_KEY) ?? "null")).toEqual({
      seenId: "2026-07-nested-note-folders",
    });
    expect(pushed).toEqual([[WHATS_NEW_SEEN_KEY, { seenId: "2026-07-nested-note-folders" }]]);

    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    await user.click(screen.getByRole("button", { name: "What's new" }));
    expect(pushed).toHaveLength(1); // already caught up: nothing written
  });

  it("takes the service's marker at sign-in without pushing it back", () => {
    render(<WhatsNewButton />);
    act(() => hydrateWhatsNewSeen({ seenId: entries[2].id }));
    expect(screen.getByRole("button", { name: "What's new — 2 new" })).toBeInTheDocument();
    act(() => hydrateWhatsNewSeen("not a marker"));
    expect(screen.getByRole("button", { name: "What's new — 2 new" })).toBeInTheDocument();
    expect(pushed).toEqual([]);
    expect(JSON.parse(localStorage.getItem(WHATS_NEW_SEEN_KEY) ?? "null")).toEqual({
      seenId: entries[2].id,
    });
  });
});

it("writes release times in the viewer's zone, and nothing for an unreadable one", () => {
  const at = new Date(2026, 6, 4, 17, 11);
  expect(releaseTime(at.toISOString())).toBe("Sat, 4 Jul 2026, 5:11 PM");
  expect(releaseTime("someday")).toBe("");
});
