// The outline rail's rules: one entry per heading (levels 1–3) in document order, and which one
// is active for a scroll position.

export interface OutlineEntry {
  /** Position of the heading in the document. */
  pos: number;
  level: number;
  text: string;
}

/** The heading the reader is at: the last one whose top lies at most 130 px below the top of the
 *  scrolling area; the last one when the area is scrolled to within 4 px of its end. `tops` are
 *  the headings' tops relative to the area's top edge. */
export function activeHeading(
  tops: readonly number[],
  scroll: { top: number; height: number; clientHeight: number },
): number {
  if (tops.length === 0) return -1;
  if (scroll.top + scroll.clientHeight >= scroll.height - 4) return tops.length - 1;
  let active = 0;
  tops.forEach((top, i) => {
    if (top <= 130) active = i;
  });
  return active;
}

/** How far to scroll so the caret stays `margin` px inside the visible band (0 when it does). */
export function caretScrollDelta(
  caret: { top: number; bottom: number },
  visible: { top: number; bottom: number },
  margin = 28,
): number {
  if (caret.bottom > visible.bottom - margin) return caret.bottom - (visible.bottom - margin);
  if (caret.top < visible.top + margin) return caret.top - (visible.top + margin);
  return 0;
}
