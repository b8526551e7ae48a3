// A primary-button press outside the panel on empty space closes it. Presses on anything with a
// behaviour of its own are left to it: links, buttons, fields, labels, menus, dialogs and their
// backdrops, editable regions, and task rows (a row press switches the panel to that task).

import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";

export const KEEPS_ITS_OWN_PRESS = [
  "a",
  "button",
  "input",
  "textarea",
  "select",
  "label",
  "[role='button']",
  "[role='menuitem']",
  "[role='menuitemcheckbox']",
  "[role='menuitemradio']",
  "[role='menu']",
  "[role='listbox']",
  "[role='option']",
  "[role='dialog']",
  "dialog",
  "[aria-modal='true']",
  ".ui-dialog-backdrop",
  ".frame-backdrop",
  ".ui-popover",
  "[data-ui-layer]",
  "[contenteditable='']",
  "[contenteditable='true']",
  "[data-task-id]",
].join(",");

/** Whether a press on `target` should close the panel whose root is `panel`. */
export function closesPanel(target: EventTarget | null, panel: Element | null): boolean {
  if (!(target instanceof Element) || !panel || panel.contains(target)) return false;
  if (!target.isConnected) return false;
  return target.closest(KEEPS_ITS_OWN_PRESS) === null;
}

export function useOutsidePress(panel: RefObject<HTMLElement | null>, onPress: () => void): void {
  const latest = useRef(onPress);
  useLayoutEffect(() => {
    latest.current = onPress;
  });
  useEffect(() => {
    const onPointerDown = (event: PointerEvent): void => {
      if (event.button !== 0 || event.defaultPrevented) return;
      if (closesPanel(event.target, panel.current)) latest.current();
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    return () => document.removeEventListener("pointerdown", onPointerDown, true);
  }, [panel]);
}
