// The all-day band: all-day and multi-day events as bars over the days they cover, in lanes.

import type { CalendarEvent } from "../../protocol";
import { eventColor } from "../model/colors";
import type { BandBar } from "../model/band";

export const BAND_LANE_PX = 22;

export const bandTooltip = (event: Pick<CalendarEvent, "title" | "calendarName">) =>
  `${event.title} — ${event.calendarName}`;

export function AllDayBand({
  bars,
  lanes,
  columns,
}: {
  bars: BandBar<CalendarEvent>[];
  lanes: number;
  columns: number;
}) {
  if (bars.length === 0) return null;
  return (
    <div className="cal-band" style={{ height: lanes * BAND_LANE_PX }}>
      {bars.map((bar, i) => (
        <div
          key={`${bar.event.linkId}:${bar.event.start}:${i}`}
          className="cal-band__bar"
          data-band-event=""
          title={bandTooltip(bar.event)}
          style={{
            top: bar.lane * BAND_LANE_PX,
            left: `${(bar.from / columns) * 100}%`,
            width: `${((bar.to - bar.from + 1) / columns) * 100}%`,
            borderLeftColor: eventColor(bar.event),
          }}
        >
          {bar.continuesBefore && <span className="cal-band__cue">‹</span>}
          <span className="cal-band__title">{bar.event.title}</span>
          {bar.continuesAfter && <span className="cal-band__cue">›</span>}
        </div>
      ))}
    </div>
  );
}
