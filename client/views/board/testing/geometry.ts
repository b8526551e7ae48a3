// jsdom lays nothing out, so dragging needs a little geometry: columns ("section[data-column]")
// stand side by side, 290 px wide with 16 px between them, each card sits in its column, one
// under the other, and the copy that follows a drag starts where the lifted card is.

import { vi } from "vitest";

const COLUMN = { width: 290, gap: 16, top: 100, height: 600 };
const CARD = { height: 60, gap: 8, top: 160, inset: 8 };

function rect(left: number, top: number, width: number, height: number): DOMRect {
  return {
    x: left,
    y: top,
    left,
    top,
    width,
    height,
    right: left + width,
    bottom: top + height,
    toJSON: () => ({}),
  } as DOMRect;
}

function columnRect(column: Element): DOMRect {
  const all = [...document.querySelectorAll("section[data-column]")];
  const index = all.indexOf(column);
  return rect(index * (COLUMN.width + COLUMN.gap), COLUMN.top, COLUMN.width, COLUMN.height);
}

function cardRect(card: Element, column: Element): DOMRect {
  const box = columnRect(column);
  const index = [...column.querySelectorAll(".bd-card")].indexOf(card);
  return rect(
    box.left + CARD.inset,
    CARD.top + index * (CARD.height + CARD.gap),
    box.width - 2 * CARD.inset,
    CARD.height,
  );
}

function measure(element: HTMLElement): DOMRect | null {
  if (element.matches("section[data-column]")) return columnRect(element);
  const column = element.closest("section[data-column]");
  if (column && element.matches(".bd-card")) return cardRect(element, column);
  if (element.matches(".bd-card--preview")) {
    // The copy that follows a drag starts where the lifted card is.
    const lifted = document.querySelector("section[data-column] .bd-card--lifted");
    const home = lifted?.closest("section[data-column]");
    if (lifted && home) return cardRect(lifted, home);
  }
  return null;
}

export function installBoardGeometry(): () => void {
  const original = HTMLElement.prototype.getBoundingClientRect;
  const spy = vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (
    this: HTMLElement,
  ) {
    return measure(this) ?? original.call(this);
  });
  return () => spy.mockRestore();
}
