// Whether the command palette and the shortcut help are open: toggled by their keys and by
// whatever else opens them, drawn by the frame's members.

import { useSyncExternalStore } from "react";

type Overlay = "palette" | "help";

const open: Record<Overlay, boolean> = { palette: false, help: false };
const listeners = new Set<() => void>();

function set(overlay: Overlay, value: boolean): void {
  if (open[overlay] === value) return;
  open[overlay] = value;
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export const togglePalette = (): void => set("palette", !open.palette);
export const closePalette = (): void => set("palette", false);
export const toggleShortcutHelp = (): void => set("help", !open.help);
export const closeShortcutHelp = (): void => set("help", false);

export function usePaletteOpen(): boolean {
  return useSyncExternalStore(subscribe, () => open.palette);
}

export function useShortcutHelpOpen(): boolean {
  return useSyncExternalStore(subscribe, () => open.help);
}

/** Both closed (sign-out, tests). */
export function resetKeyboardOverlays(): void {
  set("palette", false);
  set("help", false);
}
