// A dashboard section: a header button that minimizes and restores it (remembered per section),
// and a body capped so the whole dashboard fits above the fold, with "Show all" while the body
// has more than it shows. The body is measured after every draw and on every window resize.

import { ChevronDown, ChevronRight, type LucideIcon } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { Icon, Tooltip, cx } from "../../ui";
import { expandedCap, overflows, widgetCap } from "./dashboardModel";
import { setWidgetMinimized, useWidgetMinimized } from "./widgetMinimized";

export interface WidgetProps {
  title: string;
  sectionKey: string;
  icon: LucideIcon;
  color: string;
  /** Shown beside the title; hidden when null. */
  count?: number | null;
  subLabel?: string;
  /** The body is a drop target (its element), highlighted while `highlighted`. */
  bodyRef?: (element: HTMLElement | null) => void;
  highlighted?: boolean;
  children: ReactNode;
}

function useWindowSize(): { width: number; height: number } {
  const read = () => ({ width: window.innerWidth, height: window.innerHeight });
  const [size, setSize] = useState(read);
  useEffect(() => {
    const onResize = () => setSize(read());
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return size;
}

export function Widget({
  title,
  sectionKey,
  icon,
  color,
  count = null,
  subLabel,
  bodyRef,
  highlighted = false,
  children,
}: WidgetProps) {
  const minimized = useWidgetMinimized(sectionKey);
  const [expanded, setExpanded] = useState(false);
  const [overflowing, setOverflowing] = useState(false);
  const body = useRef<HTMLDivElement | null>(null);
  const size = useWindowSize();

  const cap = expanded ? expandedCap(size.height) : widgetCap(size.width, size.height);

  // After every draw (content may have changed) and when the window changes size. State changes
  // only when the answer does, so this settles at once.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useLayoutEffect(() => {
    const element = body.current;
    if (!element) return;
    const next = overflows(element.scrollHeight, element.clientHeight);
    if (next !== overflowing) setOverflowing(next);
  });
  useEffect(() => {
    const element = body.current;
    if (!element || typeof ResizeObserver === "undefined") return undefined;
    const observer = new ResizeObserver(() => {
      setOverflowing(overflows(element.scrollHeight, element.clientHeight));
    });
    for (const child of Array.from(element.children)) observer.observe(child);
    observer.observe(element);
    return () => observer.disconnect();
  }, [minimized]);

  const toggleMinimized = () => setWidgetMinimized(sectionKey, !minimized);
  const showAll = !minimized && (overflowing || expanded);
  const capped = !expanded && cap !== null;

  return (
    <section
      className={cx("db-widget", minimized && "db-widget--minimized")}
      aria-label={title}
      data-section={sectionKey}
    >
      <div className="db-widget__head">
        <Tooltip content={minimized ? "Expand section" : "Collapse section"} describe={false}>
          <button
            type="button"
            className="db-widget__toggle"
            aria-expanded={!minimized}
            onClick={toggleMinimized}
          >
            <Icon icon={minimized ? ChevronRight : ChevronDown} size={14} />
            <span className="db-widget__icon" style={{ color }}>
              <Icon icon={icon} size={16} />
            </span>
            <span className="db-widget__title">{title}</span>
            {count !== null && <span className="db-widget__count">{count}</span>}
            {subLabel && <span className="db-widget__sub">{subLabel}</span>}
          </button>
        </Tooltip>
        {showAll && (
          <Tooltip content={expanded ? "Collapse" : "Show all"} describe={false}>
            <button
              type="button"
              className="db-widget__show-all"
              aria-label={`${expanded ? "Collapse" : "Expand"} ${title}`}
              aria-pressed={expanded}
              onClick={() => setExpanded((now) => !now)}
            >
              {expanded ? "Collapse" : "Show all"}
            </button>
          </Tooltip>
        )}
      </div>
      {!minimized && (
        <div
          ref={(element) => {
            body.current = element;
            bodyRef?.(element);
          }}
          className={cx(
            "db-widget__body",
            expanded && "db-widget__body--expanded",
            capped && overflowing && "db-widget__body--faded",
            highlighted && "db-widget__body--target",
          )}
          style={cap !== null ? { maxHeight: cap } : undefined}
          data-rows-scroller=""
        >
          {children}
        </div>
      )}
    </section>
  );
}
