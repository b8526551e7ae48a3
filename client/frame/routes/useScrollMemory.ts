// Scroll memory of the main area for the kept-alive views: records the active view's offset at
// most once per frame, and restores a view's offset when it becomes active, re-applying it each
// frame until the content is tall enough (within 1 px) or 72 frames have passed. A wheel or
// touch scroll by the user stops the re-applying; offsets set by it are not recorded.

import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { MAX_RESTORE_FRAMES, recordScroll, scrollTarget } from "./scrollMemory";

export function useScrollMemory(
  area: RefObject<HTMLElement | null>,
  activeKey: string | null,
  viewId: string,
): void {
  const restoring = useRef(false);
  const keyRef = useRef(activeKey);

  useEffect(() => {
    keyRef.current = activeKey;
  }, [activeKey]);

  useEffect(() => {
    const element = area.current;
    if (!element) return;
    let frame = 0;
    const onScroll = (): void => {
      if (frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        const key = keyRef.current;
        if (key !== null && !restoring.current) recordScroll(key, element.scrollTop);
      });
    };
    element.addEventListener("scroll", onScroll, { passive: true });
    return () => {
      element.removeEventListener("scroll", onScroll);
      if (frame) cancelAnimationFrame(frame);
    };
  }, [area]);

  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    const target = activeKey === null ? 0 : scrollTarget(activeKey);
    if (target === 0) {
      element.scrollTop = 0;
      return;
    }
    let frames = 0;
    let handle = 0;
    let stopped = false;
    restoring.current = true;
    const stop = (): void => {
      if (stopped) return;
      stopped = true;
      cancelAnimationFrame(handle);
      element.removeEventListener("wheel", stop);
      element.removeEventListener("touchstart", stop);
      // Let the scroll event of the last applied offset pass before recording again.
      requestAnimationFrame(() => {
        restoring.current = false;
      });
    };
    const apply = (): void => {
      if (stopped) return;
      element.scrollTop = target;
      frames += 1;
      if (Math.abs(element.scrollTop - target) <= 1 || frames >= MAX_RESTORE_FRAMES) stop();
      else handle = requestAnimationFrame(apply);
    };
    element.addEventListener("wheel", stop, { passive: true });
    element.addEventListener("touchstart", stop, { passive: true });
    apply();
    return stop;
  }, [area, activeKey, viewId]);
}
