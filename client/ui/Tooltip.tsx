import {
  Children,
  cloneElement,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type FocusEvent,
  type KeyboardEvent,
  type PointerEvent,
  type ReactElement,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import "./Tooltip.css";
import { Kbd } from "./Kbd";
import { boxOf, computePosition, viewportSize, type Side } from "./position";

/** The handlers a tooltip adds to its trigger; the trigger's own ones still run. */
interface TriggerProps {
  onPointerEnter?: (event: PointerEvent<HTMLElement>) => void;
  onPointerLeave?: (event: PointerEvent<HTMLElement>) => void;
  onPointerDown?: (event: PointerEvent<HTMLElement>) => void;
  onFocus?: (event: FocusEvent<HTMLElement>) => void;
  onBlur?: (event: FocusEvent<HTMLElement>) => void;
  onKeyDown?: (event: KeyboardEvent<HTMLElement>) => void;
  "aria-describedby"?: string;
}

export interface TooltipProps {
  content: ReactNode;
  /** A keyboard hint shown after the text, e.g. "⌘K". */
  shortcut?: string;
  side?: Side;
  /** Hover delay in milliseconds before the first tooltip shows (default 500). */
  delay?: number;
  /** Link the text to the trigger as its description (default true). Turn off when the text
   * repeats the trigger's own name, as with icon buttons. */
  describe?: boolean;
  /** One element that accepts pointer and focus handlers. */
  children: ReactElement<TriggerProps>;
}

/** After a tooltip hides, the next one within this time shows without delay. */
const WARM_MS = 300;
let lastHiddenAt = 0;

function focusVisible(element: HTMLElement): boolean {
  try {
    return element.matches(":focus-visible");
  } catch {
    return true;
  }
}

export function Tooltip({
  content,
  shortcut,
  side = "top",
  delay = 500,
  describe = true,
  children,
}: TooltipProps) {
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const id = useId();

  const clear = (): void => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => clear, []);

  const hide = (): void => {
    clear();
    setAnchor((shown) => {
      if (shown) lastHiddenAt = Date.now();
      return null;
    });
  };

  const child = Children.only(children);
  const own = child.props;
  const trigger: TriggerProps = {
    onPointerEnter: (event) => {
      own.onPointerEnter?.(event);
      if (event.pointerType === "touch") return;
      const el = event.currentTarget;
      clear();
      const wait = Date.now() - lastHiddenAt < WARM_MS ? 0 : delay;
      timer.current = setTimeout(() => setAnchor(el), wait);
    },
    onPointerLeave: (event) => {
      own.onPointerLeave?.(event);
      hide();
    },
    onPointerDown: (event) => {
      own.onPointerDown?.(event);
      hide();
    },
    onFocus: (event) => {
      own.onFocus?.(event);
      if (focusVisible(event.currentTarget)) setAnchor(event.currentTarget);
    },
    onBlur: (event) => {
      own.onBlur?.(event);
      hide();
    },
    onKeyDown: (event) => {
      own.onKeyDown?.(event);
      if (event.key === "Escape") hide();
    },
  };
  if (describe && anchor) {
    trigger["aria-describedby"] = [own["aria-describedby"], id].filter(Boolean).join(" ");
  }

  return (
    <>
      {cloneElement(child, trigger)}
      {anchor &&
        createPortal(
          <Bubble id={id} anchor={anchor} side={side} shortcut={shortcut}>
            {content}
          </Bubble>,
          document.body,
        )}
    </>
  );
}

interface BubbleProps {
  id: string;
  anchor: HTMLElement;
  side: Side;
  shortcut?: string;
  children: ReactNode;
}

function Bubble({ id, anchor, side, shortcut, children }: BubbleProps) {
  const ref = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const pos = computePosition(boxOf(anchor), boxOf(el), side, viewportSize(), 6);
    el.style.top = `${pos.top}px`;
    el.style.left = `${pos.left}px`;
    el.dataset.side = pos.placement;
  }, [anchor, side]);
  return (
    <div ref={ref} id={id} role="tooltip" className="ui-tooltip" data-ui-layer="">
      <span>{children}</span>
      {shortcut && <Kbd className="ui-tooltip__kbd">{shortcut}</Kbd>}
    </div>
  );
}
