// The goals page ("/goals"): the master list of goals (Active and Archived) on the left, the
// selected goal, or the goal form, on the right. "/goals?goal={id}" selects a goal.

import { useQuery } from "@tanstack/react-query";
import { Target } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import { useSearchParams } from "react-router";
import { queries } from "../data";
import { useGoalWrites } from "../data/goals";
import type { Goal, GoalInput, ListNode, Task } from "../protocol";
import { usePageTitleSlot } from "../services/slots";
import { Icon } from "../ui";
import { deepLink, resolveSelection, type GoalTab } from "./model/selection";
import { GoalDetail } from "./parts/GoalDetail";
import { GoalForm } from "./parts/GoalForm";
import { GoalList } from "./parts/GoalList";
import { useCelebrations } from "./state/useCelebrations";
import { useGoalsData } from "./state/useGoalsData";
import { useNow } from "./state/useNow";
import { useTrends } from "./state/useTrends";
import "./goals.css";

const NO_TASKS: Task[] = [];
const NO_LISTS: ListNode[] = [];

function useTitleSlot() {
  const { set } = usePageTitleSlot();
  useEffect(() => {
    set(
      <span className="gl-title-slot">
        <Icon icon={Target} size={16} />
        <span>Goals</span>
      </span>,
    );
    return () => set(null);
  }, [set]);
}

/** "/goals?goal={id}": once goals have loaded, shows a known goal and drops the parameter. */
function useDeepLink(goals: readonly Goal[] | undefined, show: (id: string, tab: GoalTab) => void) {
  const [params, setParams] = useSearchParams();
  const wanted = params.get("goal");
  useEffect(() => {
    if (!goals || wanted === null) return;
    const link = deepLink(goals, wanted);
    if (link.kind === "show") show(link.id, link.tab);
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        next.delete("goal");
        return next;
      },
      { replace: true },
    );
  }, [goals, wanted, show, setParams]);
}

export default function GoalsPage() {
  useTitleSlot();
  const now = useNow();
  const { goals, arrivedAt, live, byId } = useGoalsData();
  const trendOf = useTrends(goals, arrivedAt, now);
  const celebrating = useCelebrations(goals);
  const writes = useGoalWrites();
  const pickerTasks = useQuery(queries.goalPickerTasks()).data ?? NO_TASKS;
  const lists = useQuery(queries.lists()).data ?? NO_LISTS;

  const [tab, setTab] = useState<GoalTab>("active");
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [editing, setEditing] = useState(false);
  const show = useCallback((id: string, next: GoalTab) => {
    setCreating(false);
    setEditing(false);
    setTab(next);
    setSelectedId(id);
  }, []);
  useDeepLink(goals, show);

  const shownId = goals ? resolveSelection(goals, tab, selectedId, creating) : null;
  const shown = goals?.find((g) => g.id === shownId) ?? null;

  const create = async (input: GoalInput & { name: string }) => {
    const goal = await writes.createGoal(input);
    if (goal) show(goal.id, goal.isArchived ? "archived" : "active");
    return goal !== null;
  };
  const saveEdit = async (input: GoalInput & { name: string }) => {
    if (!shown) return false;
    const { name, description, mode, targetDate } = input;
    const ok = await writes.updateGoal(shown.id, { name, description, mode, targetDate });
    if (ok) setEditing(false);
    return ok;
  };

  let detail;
  if (creating) {
    detail = <GoalForm onSubmit={create} onCancel={() => setCreating(false)} />;
  } else if (shown && editing) {
    detail = (
      <GoalForm
        key={shown.id}
        initial={shown}
        onSubmit={saveEdit}
        onCancel={() => setEditing(false)}
      />
    );
  } else if (shown) {
    detail = (
      <GoalDetail
        key={shown.id}
        goal={shown}
        now={now}
        writes={writes}
        live={live}
        byId={byId}
        pickerTasks={pickerTasks}
        lists={lists}
        trendOf={trendOf}
        celebrating={celebrating}
        onEdit={() => setEditing(true)}
        onDeleted={() => setSelectedId(null)}
      />
    );
  } else if (goals) {
    detail = (
      <div className="gl-nothing">
        <h2>Nothing selected yet</h2>
        <p>Pick a goal to see its objectives, progress and linked work — or create a new one.</p>
      </div>
    );
  }

  return (
    <div className="gl-page">
      <header className="gl-head">
        <span className="gl-head__icon">
          <Icon icon={Target} size={18} />
        </span>
        <h1 className="gl-head__name">Goals</h1>
      </header>
      <div className="gl-body">
        <GoalList
          goals={goals}
          tab={tab}
          onTab={(next) => {
            setTab(next);
            setEditing(false);
          }}
          selectedId={shownId}
          onSelect={(id) => {
            setSelectedId(id);
            setCreating(false);
            setEditing(false);
          }}
          onCreate={() => {
            setTab("active");
            setSelectedId(null);
            setCreating(true);
            setEditing(false);
          }}
          now={now}
        />
        <section className="gl-detail" aria-label="Goal">
          {detail}
        </section>
      </div>
    </div>
  );
}
