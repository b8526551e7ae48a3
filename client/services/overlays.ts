// The overlay stack: Escape goes to the topmost open layer (a menu over the task editor closes
// before the editor does). One key listener, installed on first use in the capture phase of the
// window, sees Escape before any other handler.

import { useEffect, useLayoutEffect, useRef } from "react";

export interface OverlayLayer {
  onEsc: () => void;
  /** The layer's on-screen region; a text field outside it keeps its own Escape. */
  getNode?: () => Element | null;
}

const stack: OverlayLayer[] = [];
let installed = false;

const NON_TEXT_INPUTS = new Set([
  "button",
  "checkbox",
  "color",
  "file",
  "hidden",
  "image",
  "radio",
  "range",
  "reset",
  "submit",
]);

/** Text fields, text areas, selection boxes and editable regions. */
export function isTextEntry(element: Element | null): boolean {
  if (!element) return false;
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true;
  if (element instanceof HTMLInputElement) return !NON_TEXT_INPUTS.has(element.type);
  return element instanceof HTMLElement && element.isContentEditable === true;
}

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== "Escape" || event.defaultPrevented || event.isComposing) return;
  const top = stack[stack.length - 1];
  if (!top) return;
  const focused = document.activeElement;
  if (isTextEntry(focused) && top.getNode) {
    const region = top.getNode();
    if (region && !region.contains(focused)) return; // the field handles its own Escape
  }
  event.preventDefault();
  event.stopImmediatePropagation();
  top.onEsc();
}

/** Puts a layer on top of the stack; the returned operation removes its latest occurrence. */
export function registerLayer(layer: OverlayLayer): () => void {
  if (!installed && typeof window !== "undefined") {
    window.addEventListener("keydown", onKeyDown, true);
    installed = true;
  }
  stack.push(layer);
  let done = false;
  return () => {
    if (done) return;
    done = true;
    const at = stack.lastIndexOf(layer);
    if (at >= 0) stack.splice(at, 1);
  };
}

/** Number of open layers; for tests and diagnostics. */
export function overlayDepth(): number {
  return stack.length;
}

/**
 * Registers a layer for the caller's lifetime while `enabled`. The latest `onEsc` and `getNode`
 * are always used, without moving the layer in the stack when they change.
 */
export function useEscapeLayer(
  onEsc: () => void,
  getNode?: () => Element | null,
  enabled = true,
): void {
  const latest = useRef({ onEsc, getNode });
  useLayoutEffect(() => {
    latest.current = { onEsc, getNode };
  });
  const hasRegion = getNode !== undefined;
  useEffect(() => {
    if (!enabled) return undefined;
    return registerLayer({
      onEsc: () => latest.current.onEsc(),
      getNode: hasRegion ? () => latest.current.getNode?.() ?? null : undefined,
    });
  }, [enabled, hasRegion]);
}
