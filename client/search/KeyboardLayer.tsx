// What the signed-in frame mounts once for the keyboard: the global shortcut handler, the help
// overlay and the command palette.

import { KeyboardShortcuts } from "./shortcuts/KeyboardShortcuts";
import { ShortcutHelp } from "./shortcuts/ShortcutHelp";
import { CommandPalette } from "./palette/CommandPalette";

export function KeyboardLayer() {
  return (
    <>
      <KeyboardShortcuts />
      <ShortcutHelp />
      <CommandPalette />
    </>
  );
}
