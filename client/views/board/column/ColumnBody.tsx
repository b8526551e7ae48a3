// A column's cards inside its own vertical scroller. Long columns draw only the cards in sight;
// short ones (most) draw them all, which keeps every card a drop-ready, focusable element.

import { useVirtualizer } from "@tanstack/react-virtual";
import { Inbox } from "lucide-react";
import { Fragment, useRef, type ReactNode } from "react";
import type { Task } from "../../../protocol";
import { Icon } from "../../../ui";

/** Columns with more cards than this draw only those in sight. */
export const VIRTUAL_FROM = 60;
const OVERSCAN = 6;

export interface ColumnBodyProps {
  cards: readonly Task[];
  compact: boolean;
  renderCard: (task: Task) => ReactNode;
  /** Drawn after the cards (the completed column's toggle). */
  footer?: ReactNode;
  /** Shown without cards; "Drop tasks here" when absent. */
  empty?: ReactNode;
}

function estimate(task: Task | undefined, compact: boolean): number {
  if (!task) return compact ? 44 : 72;
  if (compact) return 44;
  return 56 + (task.description ? 34 : 0) + (task.dueAt || task.priority > 0 ? 26 : 0);
}

function VirtualCards({
  cards,
  compact,
  renderCard,
  scroller,
}: Omit<ColumnBodyProps, "footer" | "empty"> & { scroller: () => HTMLDivElement | null }) {
  const virtualizer = useVirtualizer({
    count: cards.length,
    getScrollElement: scroller,
    estimateSize: (index) => estimate(cards[index], compact) + 8,
    getItemKey: (index) => cards[index]?.id ?? index,
    overscan: OVERSCAN,
  });
  return (
    <div className="bd-virtual" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => {
        const task = cards[item.index];
        return (
          <div
            key={item.key}
            ref={virtualizer.measureElement}
            data-index={item.index}
            className="bd-virtual__item"
            style={{ transform: `translateY(${item.start}px)` }}
          >
            {task && renderCard(task)}
          </div>
        );
      })}
    </div>
  );
}

const DROP_HERE = (
  <div className="bd-column__empty">
    <Icon icon={Inbox} size={18} />
    <span>Drop tasks here</span>
  </div>
);

export function ColumnBody({ cards, compact, renderCard, footer, empty }: ColumnBodyProps) {
  const body = useRef<HTMLDivElement>(null);
  return (
    <div className="bd-column__body" ref={body}>
      {cards.length === 0 ? (
        (empty ?? DROP_HERE)
      ) : cards.length > VIRTUAL_FROM ? (
        <VirtualCards
          cards={cards}
          compact={compact}
          renderCard={renderCard}
          scroller={() => body.current}
        />
      ) : (
        <div className="bd-cards">
          {cards.map((task) => (
            <Fragment key={task.id}>{renderCard(task)}</Fragment>
          ))}
        </div>
      )}
      {footer}
    </div>
  );
}
