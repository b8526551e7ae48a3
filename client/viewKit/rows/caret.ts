// Where in a title the user clicked, so the field that replaces it puts the caret there.

interface CaretPositionLike {
  offsetNode: Node;
  offset: number;
}

type CaretDocument = Document & {
  caretPositionFromPoint?: (x: number, y: number) => CaretPositionLike | null;
  caretRangeFromPoint?: (x: number, y: number) => Range | null;
};

/**
 * The character offset within `textElement` under the point, or the end of its text when the
 * point is not on the text.
 */
export function caretOffsetAt(textElement: HTMLElement, x: number, y: number): number {
  const length = textElement.textContent?.length ?? 0;
  const doc = textElement.ownerDocument as CaretDocument;
  let node: Node | null = null;
  let offset = 0;
  if (typeof doc.caretPositionFromPoint === "function") {
    const position = doc.caretPositionFromPoint(x, y);
    if (position) {
      node = position.offsetNode;
      offset = position.offset;
    }
  } else if (typeof doc.caretRangeFromPoint === "function") {
    const range = doc.caretRangeFromPoint(x, y);
    if (range) {
      node = range.startContainer;
      offset = range.startOffset;
    }
  }
  if (!node || !textElement.contains(node) || node.nodeType !== Node.TEXT_NODE) return length;
  // Offsets count from the start of the element's whole text.
  let before = 0;
  const walker = doc.createTreeWalker(textElement, NodeFilter.SHOW_TEXT);
  for (let current = walker.nextNode(); current; current = walker.nextNode()) {
    if (current === node) return Math.min(length, before + offset);
    before += current.textContent?.length ?? 0;
  }
  return length;
}

/** Scrolls a one-line field so the caret sits near its middle. */
export function centreCaret(input: HTMLInputElement, caret: number): void {
  const length = input.value.length;
  if (length === 0 || input.scrollWidth <= input.clientWidth) return;
  const x = (caret / length) * input.scrollWidth;
  input.scrollLeft = Math.max(0, x - input.clientWidth / 2);
}
