import { expect, test } from "vitest";
import type { SearchSuggestion } from "../../protocol";
import { COMMANDS } from "./commands";
import { fuzzyScore } from "./fuzzyScore";
import { paletteRows } from "./paletteRows";

const labels = (query: string, suggestions: SearchSuggestion[] = []) =>
  paletteRows(query, suggestions).map((r) =>
    r.kind === "command" ? r.command.label : `${r.suggestion.kind}:${r.suggestion.label}`,
  );

test("the query gd ranks the commands by score, then the suggestions", () => {
  const task: SearchSuggestion = { kind: "task", id: "t", label: "Gdansk trip" };
  expect(labels("gd", [task])).toEqual([
    "Go to Dashboard",
    "Go to Notes",
    "Go to Today",
    "Go to Calendar",
    "Toggle light / dark theme",
    "task:Gdansk trip",
  ]);
});

test("a blank query lists every command in registry order and no suggestions", () => {
  const note: SearchSuggestion = { kind: "note", id: "n", label: "Notes" };
  expect(labels("  ", [note])).toEqual(COMMANDS.map((c) => c.label));
});

test("scores: streaks, word starts and length", () => {
  expect(fuzzyScore("", "anything")).toBe(0);
  expect(fuzzyScore("xyz", "go to dashboard")).toBeNull();
  // g at the start (1 + 3), o right after it (4 + 1): 9, less 0.02 per character.
  expect(fuzzyScore("go", "go")).toBeCloseTo(9 - 0.04);
  // A hit after "/" starts a word too.
  expect(fuzzyScore("d", "light / dark")).toBeCloseTo(4 - 0.24);
  expect(fuzzyScore("ND", "New task create add todo")).not.toBeNull();
});
