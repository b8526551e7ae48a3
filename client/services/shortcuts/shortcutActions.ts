// The global keyboard shortcuts: the rebindable actions in the order the help overlay, the
// settings rows and clashes follow, and the contextual keys of a task list (listed, not rebindable).

export const SHORTCUT_ACTIONS = [
  { id: "command-palette", label: "Command palette (jump to anything)", defaultCombo: "mod+k" },
  { id: "new-task", label: "New task (quick add)", defaultCombo: "n" },
  { id: "search", label: "Search", defaultCombo: "/" },
  { id: "go-dashboard", label: "Go to Dashboard", defaultCombo: "d" },
  { id: "go-focus", label: "Go to Focus (Next actions)", defaultCombo: "f" },
  { id: "go-calendar", label: "Go to Calendar", defaultCombo: "g" },
  { id: "open-settings", label: "Open Settings", defaultCombo: "," },
  { id: "toggle-theme", label: "Toggle light / dark theme", defaultCombo: "t" },
  { id: "show-help", label: "Show keyboard shortcuts", defaultCombo: "?" },
] as const;

export type ShortcutAction = (typeof SHORTCUT_ACTIONS)[number];
export type ShortcutActionId = ShortcutAction["id"];

/** The keys a task list handles itself, shown under "In a task list". */
export const CONTEXTUAL_SHORTCUTS: readonly { keys: string; label: string }[] = [
  { keys: "j / ↓", label: "Move cursor to the next task" },
  { keys: "k / ↑", label: "Move cursor to the previous task" },
  { keys: "x", label: "Complete / reopen the focused task" },
  { keys: "e / ↵", label: "Open the focused task" },
  { keys: "Esc", label: "Clear the cursor" },
];

export function isShortcutActionId(id: string): id is ShortcutActionId {
  return SHORTCUT_ACTIONS.some((action) => action.id === id);
}
