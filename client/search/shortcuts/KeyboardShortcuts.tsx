// The global shortcut handler, while shortcuts are on. The palette's combination is caught first
// of all, at the window's capture stage, and works while typing (when it carries Control, Command
// or Alt, as its default does). Every other action's key works anywhere but in a field where it
// would type, and not while a dialog is open (but for the help's own key, which closes it); of
// two actions on one key, the one the user rebound to it runs (services/shortcuts/bindings.ts).

import { useEffect } from "react";
import {
  comboFromEvent,
  isTypingTarget,
  shortcutMap,
  splitCombo,
  togglePalette,
} from "../../services/shortcuts";
import { useSetting } from "../../services/settings";
import { useBindings } from "./useBindings";
import { useShortcutRunner } from "./useShortcutRunner";

/** The help overlay's class: the one dialog its own key still reaches. */
export const HELP_DIALOG_CLASS = "ks-help";

function modalOpen(): "help" | "other" | null {
  const dialogs = [...document.querySelectorAll('[aria-modal="true"]')];
  if (dialogs.length === 0) return null;
  return dialogs.every((d) => d.classList.contains(HELP_DIALOG_CLASS)) ? "help" : "other";
}

export function KeyboardShortcuts(): null {
  const enabled = useSetting("shortcutsEnabled");
  const overrides = useSetting("keyboardShortcuts");
  const bindings = useBindings();
  const run = useShortcutRunner();

  useEffect(() => {
    const combo = bindings["command-palette"];
    if (!enabled || !combo) return;
    // Rebound to a key without Control, Command or Alt, it would take that key from every field.
    const typeable = splitCombo(combo).modifiers.every((m) => m === "shift");
    const onKey = (event: KeyboardEvent): void => {
      if (event.isComposing || comboFromEvent(event) !== combo) return;
      if (typeable && isTypingTarget(document.activeElement)) return;
      event.preventDefault();
      event.stopPropagation();
      togglePalette();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [enabled, bindings]);

  useEffect(() => {
    if (!enabled) return;
    const map = shortcutMap(bindings, overrides);
    const onKey = (event: KeyboardEvent): void => {
      if (event.defaultPrevented || event.isComposing) return;
      if (isTypingTarget(document.activeElement)) return;
      const combo = comboFromEvent(event);
      const id = combo === null ? undefined : map.get(combo);
      if (!id) return;
      const modal = modalOpen();
      if (modal === "other" || (modal === "help" && id !== "show-help")) return;
      event.preventDefault();
      run(id);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [enabled, bindings, overrides, run]);

  return null;
}
