// The dashboard ("/dashboard", the home view): the day at a glance, as the service computes it in
// the user's zone for the workspaces not hidden — the overdue review, the getting-started card or
// the momentum strip, four figures, and the sections: Today, Overdue, Next actions, stuck
// projects, the most-used lists, work per list and the fourteen-day completion chart.

import { useQuery } from "@tanstack/react-query";
import { BarChart3, Flag, History, LayoutDashboard, List, ListChecks } from "lucide-react";
import { useMemo } from "react";
import { Link, useNavigate } from "react-router";
import { queries } from "../../data";
import type { Dashboard, ListNode } from "../../protocol";
import { useSetting } from "../../services/settings";
import { readListIcon } from "../../tasks/listIcon";
import { Icon, Tooltip } from "../../ui";
import { getListUsage, useListUsageVersion } from "../../viewKit/model/listUsage";
import { PlanningHead } from "../head/PlanningHead";
import { CompletionChart } from "./CompletionChart";
import { DashboardActivation } from "./DashboardActivation";
import { mostUsedLists } from "./dashboardModel";
import { OverdueReview } from "./OverdueReview";
import { TaskSections } from "./TaskSections";
import { Widget } from "./Widget";
import { WorkByListChart } from "./WorkByListChart";
import "../head/planningHead.css";
import "./dashboard.css";

interface StatCard {
  label: string;
  value: number;
  color: string;
  to: string | null;
}

function StatCards({ dashboard }: { dashboard: Dashboard }) {
  const { counts } = dashboard;
  const cards: StatCard[] = [
    { label: "Today", value: counts.today, color: "#2563eb", to: "/filter/today" },
    { label: "Overdue", value: counts.overdue, color: "#dc2626", to: "/filter/overdue" },
    { label: "Next actions", value: counts.nextActions, color: "#d97706", to: "/filter/next" },
    { label: "Open", value: counts.openTotal, color: "#4f46e5", to: null },
  ];
  return (
    <div className="db-stats" role="list" aria-label="Figures">
      {cards.map((card) => {
        const body = (
          <>
            <span className="db-stat__value" style={{ color: card.color }}>
              {card.value}
            </span>
            <span className="db-stat__label">{card.label}</span>
          </>
        );
        return (
          <div key={card.label} role="listitem" className="db-stat" data-stat={card.label}>
            {card.to ? (
              <Tooltip content={`View ${card.label}`} describe={false}>
                <Link to={card.to} className="db-stat__body db-stat__body--link">
                  {body}
                </Link>
              </Tooltip>
            ) : (
              <div className="db-stat__body">{body}</div>
            )}
          </div>
        );
      })}
    </div>
  );
}

function ListGlyph({ list }: { list: ListNode }) {
  const read = readListIcon(list.icon);
  if (read?.kind === "emoji") {
    return (
      <span className="db-list__glyph" aria-hidden="true">
        {read.emoji}
      </span>
    );
  }
  return (
    <span
      className="db-list__glyph"
      style={list.color ? { color: list.color } : undefined}
      aria-hidden="true"
    >
      <Icon icon={read ? read.icon : List} size={16} />
    </span>
  );
}

function MostUsed({ lists }: { lists: readonly ListNode[] }) {
  if (lists.length === 0) {
    return (
      <p className="db-empty">
        Open a few lists and your most-visited ones will show up here for quick access.
      </p>
    );
  }
  return (
    <ul className="db-lists">
      {lists.map((list) => (
        <li key={list.id}>
          <Tooltip content={`Open ${list.name}`} describe={false}>
            <Link to={`/lists/${list.id}`} className="db-list">
              <ListGlyph list={list} />
              <span className="db-list__name">{list.name}</span>
            </Link>
          </Tooltip>
        </li>
      ))}
    </ul>
  );
}

function StuckProjects({ dashboard }: { dashboard: Dashboard }) {
  if (dashboard.stuckProjects.length === 0) return <p className="db-empty">No stuck projects.</p>;
  return (
    <ul className="db-stuck">
      {dashboard.stuckProjects.map((project) => (
        <li key={project.listId}>
          <Link to={`/lists/${project.listId}`} className="db-stuck__row">
            <span className="db-stuck__glyph" aria-hidden="true">
              <Icon icon={Flag} size={14} />
            </span>
            <span className="db-stuck__text">
              <span className="db-stuck__name">{project.name}</span>
              <span className="db-stuck__reason">{project.reason}</span>
            </span>
            <span className="db-stuck__open">{project.openCount} open</span>
          </Link>
        </li>
      ))}
    </ul>
  );
}

function Placeholder() {
  return (
    <div className="db-placeholder" aria-busy="true" aria-label="Loading the dashboard">
      <div className="db-stats">
        {[0, 1, 2, 3].map((i) => (
          <div key={i} className="db-stat db-stat--placeholder" />
        ))}
      </div>
      <div className="db-grid">
        {[0, 1, 2, 3].map((i) => (
          <div key={i} className="db-widget db-widget--placeholder" />
        ))}
      </div>
    </div>
  );
}

function Sections({ dashboard }: { dashboard: Dashboard }) {
  const navigate = useNavigate();
  const tree = useQuery(queries.lists()).data;
  // Read again when the lists change or a list is visited.
  const visits = useListUsageVersion();
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const mostUsed = useMemo(() => mostUsedLists(getListUsage(), tree), [tree, visits]);
  return (
    <div className="db-grid">
      <TaskSections dashboard={dashboard} />
      <Widget title="Stuck projects" sectionKey="widget-stuck" icon={Flag} color="#d97706">
        <StuckProjects dashboard={dashboard} />
      </Widget>
      <Widget
        title="Continue where you left off"
        sectionKey="widget-most-used"
        icon={History}
        color="#0ea5e9"
        count={mostUsed.length > 0 ? mostUsed.length : null}
      >
        <MostUsed lists={mostUsed} />
      </Widget>
      <Widget title="Work by list" sectionKey="widget-by-list" icon={ListChecks} color="#4f46e5">
        {dashboard.workByList.length === 0 ? (
          <p className="db-empty">No lists yet.</p>
        ) : (
          <WorkByListChart
            work={dashboard.workByList}
            onOpenList={(id) => void navigate(`/lists/${id}`)}
          />
        )}
      </Widget>
      <Widget
        title="Completion"
        sectionKey="widget-trend"
        icon={BarChart3}
        color="#16a34a"
        subLabel="14 days"
      >
        <CompletionChart days={dashboard.completionTrend} />
      </Widget>
    </div>
  );
}

export default function DashboardPage() {
  const hidden = useSetting("hiddenWorkspaceIds");
  const { data } = useQuery(queries.dashboard<Dashboard>(hidden));
  return (
    <div className="pl-page db-page">
      <PlanningHead icon={LayoutDashboard} title="Dashboard" />
      {data ? (
        <>
          <OverdueReview overdue={data.overdue} />
          <DashboardActivation dashboard={data} />
          <StatCards dashboard={data} />
          <Sections dashboard={data} />
        </>
      ) : (
        <Placeholder />
      )}
    </div>
  );
}
