// The help overlay: every action with its shortcut as a key cap, then the keys of a task list.

import { Keyboard } from "lucide-react";
import {
  CONTEXTUAL_SHORTCUTS,
  SHORTCUT_ACTIONS,
  closeShortcutHelp,
  formatCombo,
  useShortcutHelpOpen,
} from "../../services/shortcuts";
import { Dialog, Kbd } from "../../ui";
import { HELP_DIALOG_CLASS } from "./KeyboardShortcuts";
import { useBindings } from "./useBindings";
import "./help.css";

export function ShortcutHelp() {
  const open = useShortcutHelpOpen();
  const bindings = useBindings();
  if (!open) return null;
  return (
    <Dialog
      open
      onClose={closeShortcutHelp}
      title="Keyboard shortcuts"
      icon={Keyboard}
      className={HELP_DIALOG_CLASS}
    >
      <div className="ks-help__body">
        <ul className="ks-help__list">
          {SHORTCUT_ACTIONS.map((action) => (
            <li key={action.id} className="ks-help__row">
              <span>{action.label}</span>
              <Kbd>{formatCombo(bindings[action.id])}</Kbd>
            </li>
          ))}
        </ul>
        <h3 className="ks-help__heading">In a task list</h3>
        <ul className="ks-help__list">
          {CONTEXTUAL_SHORTCUTS.map((shortcut) => (
            <li key={shortcut.keys} className="ks-help__row">
              <span>{shortcut.label}</span>
              <Kbd>{shortcut.keys}</Kbd>
            </li>
          ))}
        </ul>
      </div>
    </Dialog>
  );
}
