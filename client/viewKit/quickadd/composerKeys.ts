// Keys in a multi-line composer field: Enter (not Shift+Enter, nor while an input method is
// composing) adds, Escape closes the composer without letting the key reach anything behind it.

import type { KeyboardEvent } from "react";

export function composerKeyDown(
  event: KeyboardEvent<HTMLElement>,
  submit: () => void,
  close: () => void,
): void {
  if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
    event.preventDefault();
    submit();
  } else if (event.key === "Escape") {
    event.preventDefault();
    event.stopPropagation();
    close();
  }
}
