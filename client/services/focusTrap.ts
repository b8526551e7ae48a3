// The dialog focus trap. On open it remembers the focused control and moves focus into the
// dialog; Tab and Shift+Tab cycle among the dialog's visible controls; focus that code moves to
// the page behind (a drag library giving focus back to its handle, a page focusing its own field)
// is taken back to where it was in the dialog; on close focus returns. Traps nest: only the most
// recently opened one acts.

import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { useEscapeLayer } from "./overlays";

export interface FocusTrapOptions {
  /** When given, the dialog joins the overlay stack and Escape calls this. */
  onEscape?: () => void;
  /** Move focus into the dialog on open (default true). */
  autoFocus?: boolean;
}

const FOCUSABLE = [
  "a[href]",
  "area[href]",
  "button:not([disabled])",
  "input:not([disabled]):not([type='hidden'])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "iframe",
  "[contenteditable='true']",
  "[tabindex]",
].join(",");

function isVisible(element: HTMLElement): boolean {
  const check = (element as HTMLElement & { checkVisibility?: () => boolean }).checkVisibility;
  if (typeof check === "function" && element.getClientRects().length > 0) {
    return check.call(element);
  }
  for (let node: HTMLElement | null = element; node; node = node.parentElement) {
    if (node.hidden) return false;
    const style = getComputedStyle(node);
    if (style.display === "none" || style.visibility === "hidden") return false;
  }
  return true;
}

/** The controls Tab reaches inside `root`, in document order. */
export function focusableIn(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (el) => el.tabIndex >= 0 && !el.closest("[inert]") && isVisible(el),
  );
}

/** Focuses `[data-autofocus]`, else the first control, else the container itself. */
export function focusInitial(root: HTMLElement): void {
  const preferred = root.querySelector<HTMLElement>("[data-autofocus]");
  const target = preferred ?? focusableIn(root)[0];
  if (target) {
    target.focus({ preventScroll: true });
    return;
  }
  if (!root.hasAttribute("tabindex")) root.tabIndex = -1;
  root.focus({ preventScroll: true });
}

const traps: HTMLElement[] = [];
const lastInside = new WeakMap<HTMLElement, HTMLElement>();
let listening = false;

function onFocusIn(event: FocusEvent): void {
  const root = traps[traps.length - 1];
  const target = event.target;
  if (!root || !(target instanceof HTMLElement)) return;
  if (root.contains(target)) {
    lastInside.set(root, target);
    return;
  }
  // Layers above the dialog (its menus and popovers, tooltips, the toasts) keep the focus they
  // take; a dialog beneath it, or the page, does not.
  const inLowerTrap = traps.some((trap) => trap !== root && trap.contains(target));
  if (!inLowerTrap && target.closest("[data-ui-layer]")) return;
  const back = lastInside.get(root);
  if (back && back.isConnected && root.contains(back)) back.focus({ preventScroll: true });
  else focusInitial(root);
}

function onTab(event: KeyboardEvent): void {
  if (event.key !== "Tab" || event.defaultPrevented) return;
  const root = traps[traps.length - 1];
  if (!root) return;
  const active = document.activeElement;
  // Floating layers (menus, popovers) opened from inside the dialog handle their own keys.
  if (active instanceof Element && !root.contains(active) && active.closest("[data-ui-layer]")) {
    return;
  }
  const items = focusableIn(root);
  if (items.length === 0) {
    event.preventDefault();
    root.focus({ preventScroll: true });
    return;
  }
  const first = items[0];
  const last = items[items.length - 1];
  const inside = active instanceof Element && root.contains(active);
  if (event.shiftKey && (!inside || active === first || active === root)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (!inside || active === last)) {
    event.preventDefault();
    first.focus();
  }
}

/**
 * Traps focus in the element the returned ref is attached to, for as long as the calling
 * component is mounted. Mount the component only while the dialog is open.
 */
export function useFocusTrap<T extends HTMLElement = HTMLElement>(
  options: FocusTrapOptions = {},
): RefObject<T | null> {
  const { onEscape, autoFocus = true } = options;
  const ref = useRef<T | null>(null);
  const escape = useRef(onEscape);
  useLayoutEffect(() => {
    escape.current = onEscape;
  });

  useEscapeLayer(
    () => escape.current?.(),
    () => ref.current,
    onEscape !== undefined,
  );

  useEffect(() => {
    const root = ref.current;
    if (!root) return undefined;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    traps.push(root);
    if (!listening) {
      document.addEventListener("keydown", onTab, true);
      document.addEventListener("focusin", onFocusIn, true);
      listening = true;
    }
    if (autoFocus && !root.contains(document.activeElement)) focusInitial(root);
    return () => {
      const at = traps.lastIndexOf(root);
      if (at >= 0) traps.splice(at, 1);
      if (previous && previous.isConnected && previous !== document.body) {
        previous.focus({ preventScroll: true });
      }
    };
    // The trap is set up once per mount; later option changes do not move focus again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return ref;
}
