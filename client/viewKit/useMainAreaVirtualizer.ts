// Rows drawn only where they are in sight of the frame's main area, the one scroller of the
// views, below whatever the page shows above the list — or of the nearer box marked
// `data-rows-scroller` that the list sits in (a dashboard card that scrolls on its own). A row
// hidden with its kept-alive view keeps its last measured height.

import { measureElement, useVirtualizer, type Virtualizer } from "@tanstack/react-virtual";
import { useLayoutEffect, useRef, useState, type RefObject } from "react";

const OVERSCAN = 8;

function scrollerOf(element: HTMLElement | null): HTMLElement | null {
  return element?.closest<HTMLElement>("[data-rows-scroller], .frame-main") ?? null;
}

/** The element's top within the scroller's content. */
function offsetWithin(element: HTMLElement, scroller: HTMLElement): number {
  return (
    element.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop
  );
}

export interface MainAreaRows {
  listRef: RefObject<HTMLDivElement | null>;
  virtualizer: Virtualizer<HTMLElement, HTMLDivElement>;
  /** The list's offset within the scroller (subtract it from an item's start). */
  margin: number;
}

export function useMainAreaVirtualizer(
  keys: readonly string[],
  estimate: (index: number) => number,
): MainAreaRows {
  const listRef = useRef<HTMLDivElement>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const [margin, setMargin] = useState(0);
  const latest = useRef({ keys, estimate });
  latest.current = { keys, estimate };

  useLayoutEffect(() => {
    setScroller(scrollerOf(listRef.current));
  }, []);

  // After every draw: what the page shows above the list may have changed height. While hidden
  // (a kept-alive view in the background) the last offset is kept. State changes only when the
  // offset moved, so this settles at once.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const element = listRef.current;
    if (!scroller || !element || element.offsetParent === null) return;
    const next = Math.round(offsetWithin(element, scroller));
    if (next !== margin) setMargin(next);
  });

  const virtualizer = useVirtualizer<HTMLElement, HTMLDivElement>({
    count: keys.length,
    getScrollElement: () => scroller,
    estimateSize: (index) => latest.current.estimate(index),
    getItemKey: (index) => latest.current.keys[index] ?? index,
    overscan: OVERSCAN,
    scrollMargin: margin,
    measureElement: (element, entry, instance) => {
      if (element.offsetParent === null) {
        const index = instance.indexFromElement(element);
        const key = instance.options.getItemKey(index);
        return instance.itemSizeCache.get(key) ?? instance.options.estimateSize(index);
      }
      return measureElement(element, entry, instance);
    },
  });

  return { listRef, virtualizer, margin };
}
