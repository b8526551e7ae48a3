// The Time page ("/time"): planned against actual over all tracked time — the figures, how the
// estimates compare with reality, each task's estimate and actual, the last 30 days, and the
// latest entries.

import { useQuery } from "@tanstack/react-query";
import { Clock } from "lucide-react";
import { queries } from "../../data";
import type { TimeStats } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { formatDuration } from "../../tasks";
import { TimeEntryLine } from "../../viewKit/timeTracking";
import { PlanningHead } from "../head/PlanningHead";
import { DailyChart } from "./DailyChart";
import { EstimateChart } from "./EstimateChart";
import { biasText } from "./timeStatsText";
import "./timePage.css";

export const EMPTY_TITLE = "No time tracked yet";
export const EMPTY_TEXT =
  "Open a task and hit “Start timer”, or log minutes you’ve already worked. Once a task has both an estimate and tracked time, you’ll see how your planning compares to reality here.";

function Figure({ value, caption }: { value: string; caption: string }) {
  return (
    <div className="tp-figure">
      <span className="tp-figure__value">{value}</span>
      <span className="tp-figure__caption">{caption}</span>
    </div>
  );
}

function BiasCard({ stats }: { stats: TimeStats }) {
  if (!stats.estimateBias) return null;
  const text = biasText(stats.estimateBias);
  return (
    <section className="pl-card tp-bias" data-tone={text.tone} aria-label="Estimate accuracy">
      <p className="tp-bias__headline">
        {text.headline.map((part, i) =>
          part.strong ? <strong key={i}>{part.text}</strong> : <span key={i}>{part.text}</span>,
        )}
      </p>
      <p className="tp-bias__detail">{text.detail}</p>
    </section>
  );
}

function TimeView({ stats }: { stats: TimeStats }) {
  const { open } = useEditor();
  if (stats.entryCount === 0 && stats.recent.length === 0) {
    return (
      <div className="tp-empty" role="status">
        <h2 className="tp-empty__title">{EMPTY_TITLE}</h2>
        <p className="tp-empty__text">{EMPTY_TEXT}</p>
      </div>
    );
  }
  return (
    <>
      <div className="tp-figures">
        <Figure value={formatDuration(stats.totalSeconds)} caption="total tracked" />
        <Figure value={String(stats.trackedTaskCount)} caption="tasks tracked" />
        <Figure value={String(stats.entryCount)} caption="sessions" />
      </div>
      <BiasCard stats={stats} />
      {stats.comparisons.length > 0 && (
        <section className="tp-section" aria-labelledby="tp-estimates">
          <h2 id="tp-estimates" className="tp-section__title">
            Estimate vs. actual
          </h2>
          <EstimateChart comparisons={stats.comparisons} onOpenTask={(id) => open(id)} />
        </section>
      )}
      {stats.days && stats.days.length > 0 && (
        <section className="tp-section" aria-labelledby="tp-days">
          <h2 id="tp-days" className="tp-section__title">
            Tracked per day
          </h2>
          <DailyChart days={stats.days} />
        </section>
      )}
      {stats.recent.length > 0 && (
        <section className="tp-section" aria-labelledby="tp-recent">
          <h2 id="tp-recent" className="tp-section__title">
            Recent activity
          </h2>
          <ul className="tt-entries tp-recent" aria-labelledby="tp-recent">
            {stats.recent.map((entry) => (
              <TimeEntryLine key={entry.id} entry={entry} onOpenTask={(id) => open(id)} />
            ))}
          </ul>
        </section>
      )}
    </>
  );
}

export default function TimePage() {
  const stats = useQuery(queries.timeStats<TimeStats>()).data;
  return (
    <div className="pl-page tp-page">
      <PlanningHead icon={Clock} title="Time" />
      {stats ? (
        <TimeView stats={stats} />
      ) : (
        <div className="pl-placeholder" aria-busy="true" aria-label="Loading time">
          <div className="pl-placeholder__row" />
          <div className="pl-placeholder__row" />
          <div className="pl-placeholder__row" />
        </div>
      )}
    </div>
  );
}
