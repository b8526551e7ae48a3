// A value that follows another `delay` ms after its last change.

import { useEffect, useState } from "react";

/** How long the suggestions wait after the last keystroke. */
export const SUGGEST_DEBOUNCE_MS = 140;

export function useDebounced<T>(value: T, delay: number = SUGGEST_DEBOUNCE_MS): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(value), delay);
    return () => clearTimeout(timer);
  }, [value, delay]);
  return settled;
}
