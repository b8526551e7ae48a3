// Floating layers (popovers, menus, dialogs) carry data-ui-layer with an increasing number, so a
// click inside a layer opened later (a submenu, a menu inside a dialog) does not count as an
// outside click for the layers beneath it.

let counter = 0;

export function nextLayerId(): number {
  counter += 1;
  return counter;
}

/** True when `target` lies in `own`, or in a layer opened after layer `id`. */
export function isInsideOrAbove(
  target: EventTarget | null,
  own: Element | null,
  id: number,
): boolean {
  if (!(target instanceof Node)) return false;
  if (own?.contains(target)) return true;
  const el = target instanceof Element ? target : target.parentElement;
  const layer = el?.closest<HTMLElement>("[data-ui-layer]");
  const n = layer ? Number(layer.dataset.uiLayer) : NaN;
  return Number.isFinite(n) && n > id;
}
