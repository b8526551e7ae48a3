// The master list: the Active and Archived tabs (with their counts), a placeholder while loading,
// the empty states, one entry per goal and, on the Active tab, "Create new goal".

import { Plus } from "lucide-react";
import type { Goal } from "../../protocol";
import { Button } from "../../ui";
import { STATUS_COLOR, goalStatus, onTrackCount } from "../model/health";
import { krNoun, quarterLabel } from "../model/labels";
import { goalsOfTab, type GoalTab } from "../model/selection";
import { ProgressBar } from "./ProgressBar";
import { StatusDot, StatusPill } from "./StatusPill";

export interface GoalListProps {
  goals: readonly Goal[] | undefined;
  tab: GoalTab;
  onTab: (tab: GoalTab) => void;
  selectedId: string | null;
  onSelect: (id: string) => void;
  onCreate: () => void;
  now: number;
}

const TABS: { value: GoalTab; label: string }[] = [
  { value: "active", label: "Active" },
  { value: "archived", label: "Archived" },
];

function GoalEntry({
  goal,
  selected,
  onSelect,
  now,
}: {
  goal: Goal;
  selected: boolean;
  onSelect: () => void;
  now: number;
}) {
  const status = goalStatus(goal, now);
  const count = goal.keyResults.length;
  return (
    <li>
      <button
        type="button"
        className="gl-entry"
        aria-current={selected ? "true" : undefined}
        data-archived={goal.isArchived || undefined}
        onClick={onSelect}
      >
        {goal.targetDate && (
          <span className="gl-entry__quarter">{quarterLabel(goal.targetDate)}</span>
        )}
        <span className="gl-entry__title">
          <StatusDot status={status} />
          <span className="gl-entry__name">{goal.name}</span>
          <StatusPill status={status} />
        </span>
        <span className="gl-entry__progress">
          <ProgressBar
            value={goal.progress}
            color={STATUS_COLOR[status]}
            label={`${goal.name} progress`}
          />
          <span className="gl-entry__percent">{goal.progress}%</span>
        </span>
        <span className="gl-entry__foot">
          {count === 0
            ? "No key results yet"
            : `${onTrackCount(goal, now)}/${count} ${krNoun(goal.mode, { plural: true })} on track`}
        </span>
      </button>
    </li>
  );
}

export function GoalList({
  goals,
  tab,
  onTab,
  selectedId,
  onSelect,
  onCreate,
  now,
}: GoalListProps) {
  const counts = {
    active: goals ? goalsOfTab(goals, "active").length : 0,
    archived: goals ? goalsOfTab(goals, "archived").length : 0,
  };
  const shown = goals ? goalsOfTab(goals, tab) : undefined;
  return (
    <nav className="gl-master" aria-label="Goals">
      <div className="gl-tabs" role="tablist" aria-label="Goal lists">
        {TABS.map(({ value, label }) => (
          <button
            key={value}
            type="button"
            role="tab"
            aria-selected={tab === value}
            className="gl-tab"
            onClick={() => onTab(value)}
          >
            {label}
            {counts[value] > 0 && (
              <>
                {" "}
                <span className="gl-tab__count">{counts[value]}</span>
              </>
            )}
          </button>
        ))}
      </div>
      {shown === undefined ? (
        <div className="gl-master__loading" aria-busy="true" aria-label="Loading goals">
          {[0, 1, 2].map((i) => (
            <span key={i} className="gl-skeleton" />
          ))}
        </div>
      ) : shown.length === 0 ? (
        tab === "active" ? (
          <div className="gl-empty">
            <h2>Set your first goal</h2>
            <p>Define an objective, add key results, and link the work that moves it forward.</p>
            <Button variant="primary" icon={Plus} onClick={onCreate}>
              Create a goal
            </Button>
          </div>
        ) : (
          <div className="gl-empty">
            <h2>No archived goals</h2>
            <p>Goals you archive from the Active tab land here.</p>
          </div>
        )
      ) : (
        <ul className="gl-entries">
          {shown.map((goal) => (
            <GoalEntry
              key={goal.id}
              goal={goal}
              selected={goal.id === selectedId}
              onSelect={() => onSelect(goal.id)}
              now={now}
            />
          ))}
          {tab === "active" && (
            <li>
              <Button variant="ghost" icon={Plus} block onClick={onCreate}>
                Create new goal
              </Button>
            </li>
          )}
        </ul>
      )}
    </nav>
  );
}
