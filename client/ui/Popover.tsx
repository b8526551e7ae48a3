import {
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactNode,
  type RefObject,
} from "react";
import { createPortal } from "react-dom";
import "./Popover.css";
import { cx } from "./cx";
import { useEscapeLayer } from "../services/overlays";
import { focusInitial } from "../services/focusTrap";
import { isInsideOrAbove, nextLayerId } from "./layers";
import { boxOf, computePosition, viewportSize, type Placement } from "./position";

export interface PopoverProps {
  open: boolean;
  onClose: () => void;
  /** The element the popover is attached to (usually the button that opened it). */
  anchorRef: RefObject<HTMLElement | null>;
  placement?: Placement;
  children: ReactNode;
  className?: string;
  id?: string;
  role?: string;
  "aria-label"?: string;
  "aria-labelledby"?: string;
  /** Move focus into the popover when it opens (default true). */
  autoFocus?: boolean;
  /** At least as wide as the anchor. */
  matchAnchorWidth?: boolean;
  onKeyDown?: (event: KeyboardEvent<HTMLDivElement>) => void;
}

/**
 * A floating panel next to its anchor. Closes on Escape (through the overlay stack), on a press
 * outside it and its anchor, and returns focus to the anchor when it closed with focus inside.
 */
export function Popover(props: PopoverProps) {
  if (!props.open) return null;
  return <PopoverPanel {...props} />;
}

function PopoverPanel({
  onClose,
  anchorRef,
  placement = "bottom-start",
  children,
  className,
  id,
  role = "dialog",
  autoFocus = true,
  matchAnchorWidth = false,
  onKeyDown,
  ...aria
}: PopoverProps) {
  const ref = useRef<HTMLDivElement>(null);
  const [layer] = useState(nextLayerId);
  const close = useRef(onClose);
  useLayoutEffect(() => {
    close.current = onClose;
  });

  useEscapeLayer(onClose, () => ref.current);

  // Position now and whenever the window or a scroller moves.
  useLayoutEffect(() => {
    const el = ref.current;
    const anchor = anchorRef.current;
    if (!el || !anchor) return undefined;
    const place = (): void => {
      if (matchAnchorWidth) el.style.minWidth = `${anchor.offsetWidth}px`;
      const pos = computePosition(boxOf(anchor), boxOf(el), placement, viewportSize());
      el.style.top = `${pos.top}px`;
      el.style.left = `${pos.left}px`;
      el.dataset.placement = pos.placement;
    };
    place();
    window.addEventListener("resize", place);
    window.addEventListener("scroll", place, true);
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(place) : null;
    observer?.observe(el);
    return () => {
      window.removeEventListener("resize", place);
      window.removeEventListener("scroll", place, true);
      observer?.disconnect();
    };
  }, [anchorRef, placement, matchAnchorWidth]);

  // Outside presses close; the anchor toggles the popover itself.
  useEffect(() => {
    const onPointerDown = (event: PointerEvent): void => {
      if (isInsideOrAbove(event.target, ref.current, layer)) return;
      if (anchorRef.current?.contains(event.target as Node)) return;
      close.current();
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    return () => document.removeEventListener("pointerdown", onPointerDown, true);
  }, [anchorRef, layer]);

  // Focus in on open; back to the anchor on close when focus was inside.
  useEffect(() => {
    const el = ref.current;
    const anchor = anchorRef.current;
    if (autoFocus && el) focusInitial(el);
    return () => {
      const active = document.activeElement;
      const lost = !active || active === document.body || (el?.contains(active) ?? false);
      if (lost) anchor?.focus({ preventScroll: true });
    };
    // Once per opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return createPortal(
    <div
      ref={ref}
      id={id}
      role={role}
      className={cx("ui-popover", className)}
      data-ui-layer={layer}
      onKeyDown={onKeyDown}
      {...aria}
    >
      {children}
    </div>,
    document.body,
  );
}
