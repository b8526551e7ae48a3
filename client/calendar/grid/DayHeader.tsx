// A day's head in the grid: its weekday and date (today highlighted) and its workload gauge.

import { AlertTriangle } from "lucide-react";
import { memo } from "react";
import { Icon, cx } from "../../ui";
import { SHORT_WEEKDAYS } from "../model/dates";
import { workloadGauge } from "../model/gauge";

export interface DayHeaderProps {
  day: Date;
  isToday: boolean;
  committed: number;
  workdayStart: number;
  workdayEnd: number;
}

export const DayHeader = memo(function DayHeader({
  day,
  isToday,
  committed,
  workdayStart,
  workdayEnd,
}: DayHeaderProps) {
  const gauge = workloadGauge(committed, workdayStart, workdayEnd);
  return (
    <div className={cx("cal-dayhead", isToday && "is-today")}>
      <div className="cal-dayhead__date">
        <span className="cal-dayhead__weekday">{SHORT_WEEKDAYS[day.getDay()]}</span>
        <span className="cal-dayhead__day">{day.getDate()}</span>
      </div>
      {gauge && (
        <div className={cx("cal-gauge", `cal-gauge--${gauge.state}`)} title={gauge.tooltip}>
          <div className="cal-gauge__bar">
            <div className="cal-gauge__fill" style={{ width: `${gauge.fill}%` }} />
          </div>
          <span className="cal-gauge__text">
            {gauge.state === "over" && <Icon icon={AlertTriangle} size={11} />}
            {gauge.text}
          </span>
        </div>
      )}
    </div>
  );
});
