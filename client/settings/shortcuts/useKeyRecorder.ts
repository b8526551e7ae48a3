// Recording a new shortcut: the next key press is caught at the window before any field or the
// global shortcut handler sees it (its default effect suppressed, its propagation stopped).
// Escape cancels; a modifier alone keeps waiting; anything else is the new combination.

import { useEffect } from "react";
import { comboFromEvent } from "../../services/shortcuts";

export function useKeyRecorder(
  recording: boolean,
  onCombo: (combo: string) => void,
  onCancel: () => void,
): void {
  useEffect(() => {
    if (!recording) return;
    const onKey = (event: KeyboardEvent): void => {
      event.preventDefault();
      event.stopPropagation();
      if (event.isComposing) return;
      if (event.key === "Escape") {
        onCancel();
        return;
      }
      const combo = comboFromEvent(event);
      if (combo !== null) onCombo(combo);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [recording, onCombo, onCancel]);
}
