// Where a floating layer (popover, menu, tooltip) goes next to its anchor: on the preferred side
// when it fits, else the opposite side when that fits better, then kept inside the viewport.

export type Side = "top" | "bottom" | "left" | "right";
export type Placement = Side | `${Side}-start` | `${Side}-end`;

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface Position {
  top: number;
  left: number;
  placement: Placement;
}

const OPPOSITE: Record<Side, Side> = { top: "bottom", bottom: "top", left: "right", right: "left" };

function split(placement: Placement): [Side, "start" | "center" | "end"] {
  const [side, align] = placement.split("-") as [Side, "start" | "end" | undefined];
  return [side, align ?? "center"];
}

function clamp(value: number, min: number, max: number): number {
  return Math.max(min, Math.min(value, Math.max(min, max)));
}

/** Room on each side of the anchor, minus the margin kept from the viewport edge. */
function room(anchor: Box, viewport: Size, margin: number): Record<Side, number> {
  return {
    top: anchor.top - margin,
    bottom: viewport.height - (anchor.top + anchor.height) - margin,
    left: anchor.left - margin,
    right: viewport.width - (anchor.left + anchor.width) - margin,
  };
}

export function computePosition(
  anchor: Box,
  floating: Size,
  placement: Placement,
  viewport: Size,
  gap = 6,
  margin = 8,
): Position {
  const [preferred, align] = split(placement);
  let side = preferred;
  const space = room(anchor, viewport, margin);
  const needed = (s: Side): number =>
    (s === "top" || s === "bottom" ? floating.height : floating.width) + gap;
  if (space[side] < needed(side) && space[OPPOSITE[side]] > space[side]) side = OPPOSITE[side];

  let top: number;
  let left: number;
  if (side === "top" || side === "bottom") {
    top = side === "bottom" ? anchor.top + anchor.height + gap : anchor.top - gap - floating.height;
    if (align === "start") left = anchor.left;
    else if (align === "end") left = anchor.left + anchor.width - floating.width;
    else left = anchor.left + (anchor.width - floating.width) / 2;
  } else {
    left = side === "right" ? anchor.left + anchor.width + gap : anchor.left - gap - floating.width;
    if (align === "start") top = anchor.top;
    else if (align === "end") top = anchor.top + anchor.height - floating.height;
    else top = anchor.top + (anchor.height - floating.height) / 2;
  }
  top = clamp(top, margin, viewport.height - floating.height - margin);
  left = clamp(left, margin, viewport.width - floating.width - margin);
  const final = (align === "center" ? side : `${side}-${align}`) as Placement;
  return { top: Math.round(top), left: Math.round(left), placement: final };
}

export function boxOf(element: Element): Box {
  const r = element.getBoundingClientRect();
  return { top: r.top, left: r.left, width: r.width, height: r.height };
}

export function viewportSize(): Size {
  return { width: window.innerWidth, height: window.innerHeight };
}
