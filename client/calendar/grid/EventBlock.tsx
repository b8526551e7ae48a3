// A timed event of a connected calendar or the feed: drawn like a block in its calendar's colour.

import { memo } from "react";
import { cx } from "../../ui";
import { eventColor } from "../model/colors";
import { clockText } from "../model/dates";
import { laneStyle, type LanePlace } from "../model/lanes";
import type { EventItem } from "../model/week";
import { MIN_BLOCK_PX, ONE_LINE_BELOW_PX } from "./TaskBlock";

export interface EventBlockProps {
  item: EventItem;
  place: LanePlace | undefined;
  hourHeight: number;
  conflicted: boolean;
}

export const EventBlock = memo(function EventBlock({
  item,
  place,
  hourHeight,
  conflicted,
}: EventBlockProps) {
  const height = Math.max(MIN_BLOCK_PX, (item.minutes / 60) * hourHeight);
  const lane = laneStyle(place);
  return (
    <div
      className={cx(
        "cal-block",
        "cal-block--event",
        height < ONE_LINE_BELOW_PX && "is-one-line",
        conflicted && "is-conflict",
      )}
      style={{
        top: (item.startMinute / 60) * hourHeight,
        height,
        left: lane.left,
        width: lane.width,
        borderLeftColor: eventColor(item.event),
      }}
      title={`${item.event.title} — ${item.event.calendarName}`}
      data-event-block=""
    >
      <span className="cal-block__time">{clockText(item.start)}</span>
      <span className="cal-block__title">{item.event.title}</span>
    </div>
  );
});
