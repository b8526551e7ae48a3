// "Plan my day", the morning ritual: today's candidates (overdue, due today, next actions), the
// hand-off left by the last shutdown and a time-blocked plan the service proposes. Nothing is
// scheduled until "Commit plan", which writes the tasks' start times.

import { Clock, Sun } from "lucide-react";
import { useEffect, useState } from "react";
import { useRefresh } from "../../data";
import { api, type PlanMyDay } from "../../protocol";
import { toast, toastError } from "../../services";
import { Badge, Button, Icon } from "../../ui";
import { RitualFrame, RitualGroup } from "./RitualFrame";
import { PLAN_FAILED, commitLabel, committedMessage, minutesEast, planHeading } from "./ritualText";

type Load = { state: "loading" } | { state: "failed" } | { state: "ready"; plan: PlanMyDay };

function request(commit: boolean): Promise<PlanMyDay> {
  return api.planDay({ commit, horizonDays: 1, tzOffsetMinutes: minutesEast() });
}

function Plan({ answer }: { answer: PlanMyDay }) {
  const { candidates, plan, handoff } = answer;
  const none =
    candidates.overdue.length + candidates.today.length + candidates.nextActions.length === 0;
  return (
    <>
      {handoff && (
        <p className="rt-handoff">
          <strong>From last shutdown:</strong> {handoff}
        </p>
      )}
      {none ? (
        <p className="rt-empty">Nothing overdue or due today — a clear runway. 🎯</p>
      ) : (
        <>
          <RitualGroup title="Overdue" tasks={candidates.overdue} />
          <RitualGroup title="Due today" tasks={candidates.today} />
          <RitualGroup title="Next actions" tasks={candidates.nextActions} />
        </>
      )}
      <section className="rt-plan" aria-label="Proposed plan">
        <h3 className="rt-group__title">{planHeading(plan.placedCount, plan.freeMinutes)}</h3>
        {plan.placements.length === 0 ? (
          <p className="rt-empty">{plan.note || "No open tasks fit your free time today."}</p>
        ) : (
          <ul className="rt-plan__blocks">
            {plan.placements.map((p) => (
              <li key={p.taskId} className="rt-block">
                <div className="rt-block__when">
                  <Icon icon={Clock} size={14} />
                  <span>
                    {p.whenLabel} · {p.durationMinutes}m
                  </span>
                  {p.committed && <Badge tone="success">scheduled</Badge>}
                </div>
                <div className="rt-block__title">{p.title}</div>
                {p.reasons.length > 0 && (
                  <ul className="rt-block__reasons" aria-label="Why">
                    {p.reasons.map((reason) => (
                      <li key={reason} className="rt-chip">
                        {reason}
                      </li>
                    ))}
                  </ul>
                )}
              </li>
            ))}
          </ul>
        )}
      </section>
    </>
  );
}

export function PlanMyDayDialog({ onClose }: { onClose: () => void }) {
  const refresh = useRefresh();
  const [load, setLoad] = useState<Load>({ state: "loading" });
  const [committing, setCommitting] = useState(false);

  useEffect(() => {
    let live = true;
    request(false).then(
      (plan) => live && setLoad({ state: "ready", plan }),
      (error: unknown) => {
        if (!live) return;
        toastError(error, PLAN_FAILED);
        setLoad({ state: "failed" });
      },
    );
    return () => {
      live = false;
    };
  }, []);

  const commit = async () => {
    setCommitting(true);
    try {
      const plan = await request(true);
      setLoad({ state: "ready", plan });
      toast.success(committedMessage(plan.plan.committedCount));
      // The start times show wherever tasks are read (the desktop has no live change notices).
      void refresh().catch(() => {});
    } catch (error) {
      toastError(error, PLAN_FAILED);
    } finally {
      setCommitting(false);
    }
  };

  const placed = load.state === "ready" ? load.plan.plan.placedCount : 0;
  const footer = (
    <>
      <Button variant="ghost" disabled={committing} onClick={onClose}>
        Close
      </Button>
      <Button
        variant="primary"
        disabled={load.state !== "ready" || committing || placed === 0}
        onClick={() => void commit()}
      >
        {commitLabel(placed, committing)}
      </Button>
    </>
  );
  return (
    <RitualFrame
      title="Plan my day"
      subtitle="Today's candidates and a proposed time-blocked plan. Nothing is scheduled until you commit."
      icon={Sun}
      onClose={onClose}
      footer={footer}
    >
      {load.state === "loading" && <p className="rt-status">Pulling your day together…</p>}
      {load.state === "failed" && <p className="rt-status">Couldn't load your plan.</p>}
      {load.state === "ready" && <Plan answer={load.plan} />}
    </RitualFrame>
  );
}
