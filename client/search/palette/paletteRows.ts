// The palette's rows for a query: with a blank query every command in registry order; otherwise
// the commands that match, best first (ties keep registry order), then the search suggestions.

import type { SearchSuggestion } from "../../protocol";
import { COMMANDS, type PaletteCommand } from "./commands";
import { fuzzyScore } from "./fuzzyScore";

export type PaletteRow =
  | { kind: "command"; command: PaletteCommand }
  | { kind: "suggestion"; suggestion: SearchSuggestion };

export function paletteRows(
  query: string,
  suggestions: readonly SearchSuggestion[],
  commands: readonly PaletteCommand[] = COMMANDS,
): PaletteRow[] {
  const trimmed = query.trim();
  if (trimmed === "") return commands.map((command) => ({ kind: "command", command }));
  const scored = commands.flatMap((command, order) => {
    const score = fuzzyScore(trimmed, `${command.label} ${command.keywords}`);
    return score === null ? [] : [{ command, score, order }];
  });
  scored.sort((a, b) => b.score - a.score || a.order - b.order);
  return [
    ...scored.map(({ command }) => ({ kind: "command" as const, command })),
    ...suggestions.map((suggestion) => ({ kind: "suggestion" as const, suggestion })),
  ];
}

/** The header a row starts when its group differs from the row before. */
export function rowGroup(row: PaletteRow): string {
  return row.kind === "command" ? "command" : row.suggestion.kind;
}
