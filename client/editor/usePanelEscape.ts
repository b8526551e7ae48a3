// Escape in a side panel: typing in one of its fields, the first press leaves the field (so a
// half-typed text is not lost to a close); otherwise it closes the panel.

import type { RefObject } from "react";
import { isTextEntry, useEscapeLayer } from "../services";

export function usePanelEscape(root: RefObject<HTMLElement | null>, close: () => void): void {
  useEscapeLayer(
    () => {
      const focused = document.activeElement;
      if (
        focused instanceof HTMLElement &&
        isTextEntry(focused) &&
        root.current?.contains(focused)
      ) {
        focused.blur();
        return;
      }
      close();
    },
    () => root.current,
  );
}
