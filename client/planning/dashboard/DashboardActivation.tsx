// The slot under the overdue review: the getting-started card while the basics are not set up
// (and it has not been dismissed), else the momentum strip — today's completions, the day streak
// and the last seven days.

import { useQuery } from "@tanstack/react-query";
import { Check, ChevronRight, Flame, Rocket, X } from "lucide-react";
import { Link } from "react-router";
import { queries } from "../../data";
import { isDesktopHost, type Dashboard } from "../../protocol";
import { setSetting, useSetting } from "../../services/settings";
import { Icon, IconButton, cx } from "../../ui";
import { CompletionChart } from "./CompletionChart";
import { activationSteps, computeStreak } from "./dashboardModel";

const MOMENTUM_DAYS = 7;

function runsInstalled(): boolean {
  if (isDesktopHost()) return true;
  return typeof window.matchMedia === "function"
    ? window.matchMedia("(display-mode: standalone)").matches
    : false;
}

function GettingStarted({ dashboard }: { dashboard: Dashboard }) {
  const lists = useQuery(queries.lists()).data;
  const accounts = useQuery(queries.calendarAccounts<{ accounts?: unknown[] }>()).data;
  const focusTried = useSetting("focusTried");
  const steps = activationSteps({
    lists,
    openTotal: dashboard.counts.openTotal,
    completedTotal: dashboard.counts.completedTotal,
    focusTried,
    calendarAccounts: accounts?.accounts?.length ?? 0,
    installed: runsInstalled(),
  });
  const done = steps.filter((s) => s.done).length;
  if (done === steps.length) return <Momentum dashboard={dashboard} />;
  const percent = Math.round((done / steps.length) * 100);
  return (
    <section className="db-start" aria-label="Get started with Tuvo">
      <div className="db-start__head">
        <span className="db-start__badge">
          <Icon icon={Rocket} size={18} />
        </span>
        <div className="db-start__heading">
          <h2 className="db-start__title">Get started with Tuvo</h2>
          <p className="db-start__line">
            {done} of 5 done — finish setting up to get the most out of your dashboard.
          </p>
        </div>
        <IconButton
          label="Dismiss"
          icon={X}
          size="sm"
          variant="ghost"
          onClick={() => setSetting("onboardingDismissed", true)}
        />
      </div>
      <div
        className="db-start__bar"
        role="progressbar"
        aria-label="Set-up progress"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
      >
        <span style={{ width: `${percent}%` }} />
      </div>
      <ul className="db-start__steps">
        {steps.map((step) => {
          const body = (
            <>
              <span className={cx("db-step__mark", step.done && "db-step__mark--done")}>
                {step.done && <Icon icon={Check} size={12} />}
              </span>
              <span className="db-step__text">
                <span className="db-step__label">{step.label}</span>
                <span className="db-step__hint">{step.hint}</span>
              </span>
              {!step.done && step.link && <Icon icon={ChevronRight} size={14} />}
            </>
          );
          return (
            <li key={step.key} className={cx("db-step", step.done && "db-step--done")}>
              {!step.done && step.link ? (
                <Link to={step.link} className="db-step__link">
                  {body}
                </Link>
              ) : (
                <div className="db-step__link">{body}</div>
              )}
            </li>
          );
        })}
      </ul>
    </section>
  );
}

function Momentum({ dashboard }: { dashboard: Dashboard }) {
  const trend = dashboard.completionTrend;
  const today = trend.length > 0 ? trend[trend.length - 1].completed : 0;
  const streak = computeStreak(trend);
  return (
    <section className="db-momentum" aria-label="Momentum">
      <div className="db-momentum__figure">
        <span className="db-momentum__value">{today}</span>
        <span className="db-momentum__caption">Completed today</span>
      </div>
      <div className="db-momentum__figure">
        <span className={cx("db-momentum__flame", streak > 0 && "db-momentum__flame--lit")}>
          <Icon icon={Flame} size={18} />
        </span>
        <span className="db-momentum__value">{streak}</span>
        <span className="db-momentum__caption">Day streak</span>
      </div>
      <div className="db-momentum__chart">
        <CompletionChart
          days={trend.slice(-MOMENTUM_DAYS)}
          label="The last seven days"
          height={56}
          tooltip={(d) => `${d.date}: ${d.completed} completed`}
        />
      </div>
    </section>
  );
}

export function DashboardActivation({ dashboard }: { dashboard: Dashboard }) {
  const dismissed = useSetting("onboardingDismissed");
  return dismissed ? <Momentum dashboard={dashboard} /> : <GettingStarted dashboard={dashboard} />;
}
