// The detail pane of one goal: the top bar (archive, edit, delete for the owner; a badge for
// anyone else), the name and badges, the description, the summary, the advice, and the key
// results with their add and edit forms.

import { Archive, ArchiveRestore, Pencil, Plus, Target, Trash2 } from "lucide-react";
import { useState } from "react";
import type { GoalWrites } from "../../data/goals";
import type { Goal, KeyResult, KeyResultInput, ListNode, Task } from "../../protocol";
import { confirm } from "../../services/dialogs";
import { Badge, Button, Icon, IconButton, Tooltip } from "../../ui";
import { STATUS_COLOR, goalStatus } from "../model/health";
import { krNoun, quarterLabel } from "../model/labels";
import type { LiveTasks } from "../model/progress";
import { trackedRows } from "../model/trackedTasks";
import { GoalSummary } from "./GoalSummary";
import { KeyResultForm } from "./KeyResultForm";
import { KeyResultRow } from "./KeyResultRow";
import { StatusPill } from "./StatusPill";

export interface GoalDetailProps {
  goal: Goal;
  now: number;
  writes: GoalWrites;
  live: LiveTasks;
  byId: Map<string, Task>;
  pickerTasks: readonly Task[];
  lists: readonly ListNode[];
  trendOf: (kr: KeyResult) => number[];
  celebrating: ReadonlySet<string>;
  onEdit: () => void;
  onDeleted: () => void;
}

function AccessBadge({ goal }: { goal: Goal }) {
  const badge = (
    <span>
      <Badge tone="accent">{goal.access === "write" ? "Can edit" : "Shared with you"}</Badge>
    </span>
  );
  return goal.sharedBy ? (
    <Tooltip content={`Shared with you by ${goal.sharedBy}`}>{badge}</Tooltip>
  ) : (
    badge
  );
}

export function GoalDetail({
  goal,
  now,
  writes,
  live,
  byId,
  pickerTasks,
  lists,
  trendOf,
  celebrating,
  onEdit,
  onDeleted,
}: GoalDetailProps) {
  const [adding, setAdding] = useState(false);
  const [editing, setEditing] = useState<string | null>(null);
  const status = goalStatus(goal, now);
  const owner = goal.access === "owner";
  const noun = krNoun(goal.mode);
  const nouns = krNoun(goal.mode, { plural: true });

  const remove = async () => {
    const yes = await confirm({
      title: "Delete goal?",
      message: `Delete the goal “${goal.name}” and all its ${nouns}?`,
      confirmLabel: "Delete goal",
      danger: true,
    });
    if (yes && (await writes.deleteGoal(goal.id))) onDeleted();
  };
  const add = async (input: KeyResultInput & { title: string }) => {
    const ok = await writes.addKeyResult(goal.id, input);
    if (ok) setAdding(false);
    return ok;
  };
  const save = (id: string) => async (input: KeyResultInput) => {
    const ok = await writes.updateKeyResult(id, input);
    if (ok) setEditing(null);
    return ok;
  };

  return (
    <article className="gl-goal" aria-labelledby={`goal-${goal.id}`} data-goal={goal.id}>
      <div className="gl-goal__bar">
        <span className="gl-goal__glyph" style={{ color: STATUS_COLOR[status] }}>
          <Icon icon={Target} size={20} />
        </span>
        <span className="gl-goal__tools">
          {owner ? (
            <>
              {/* The share button joins here with workspaces and sharing. */}
              <IconButton
                label={goal.isArchived ? "Unarchive" : "Archive"}
                icon={goal.isArchived ? ArchiveRestore : Archive}
                onClick={() => void writes.updateGoal(goal.id, { isArchived: !goal.isArchived })}
              />
              <IconButton label="Edit goal" icon={Pencil} onClick={onEdit} />
              <IconButton label="Delete goal" icon={Trash2} onClick={() => void remove()} />
            </>
          ) : (
            <AccessBadge goal={goal} />
          )}
        </span>
      </div>
      <h2 className="gl-goal__name" id={`goal-${goal.id}`}>
        {goal.name}
      </h2>
      <div className="gl-goal__badges">
        <StatusPill status={status} />
        <Badge>{goal.mode === "simple" ? "Goal" : "OKR"}</Badge>
        {goal.targetDate && <Badge>{quarterLabel(goal.targetDate)}</Badge>}
        {goal.isArchived && <Badge tone="warning">Archived</Badge>}
      </div>
      {goal.description && <p className="gl-goal__description">{goal.description}</p>}

      <GoalSummary goal={goal} now={now} celebrating={celebrating.has(goal.id)} />

      {goal.recommendations.length > 0 && (
        <section className="gl-advice" aria-labelledby={`advice-${goal.id}`}>
          <h3 id={`advice-${goal.id}`}>Recommendations</h3>
          <ul>
            {goal.recommendations.map((text) => (
              <li key={text}>{text}</li>
            ))}
          </ul>
        </section>
      )}

      <section className="gl-krs" aria-labelledby={`krs-${goal.id}`}>
        <div className="gl-krs__head">
          <h3 id={`krs-${goal.id}`}>
            {goal.mode === "simple" ? "Milestones" : "Objectives & key results"}
          </h3>
          {owner && (
            <Button size="sm" icon={Plus} onClick={() => setAdding(true)} disabled={adding}>
              {`Add ${noun}`}
            </Button>
          )}
        </div>
        {goal.keyResults.length > 0 && (
          <ul className="gl-krs__list">
            {goal.keyResults.map((kr) =>
              editing === kr.id ? (
                <li key={kr.id} className="gl-kr gl-kr--editing">
                  <KeyResultForm
                    initial={kr}
                    noun={noun}
                    tasks={pickerTasks}
                    lists={lists}
                    onSubmit={save(kr.id)}
                    onCancel={() => setEditing(null)}
                  />
                </li>
              ) : (
                <KeyResultRow
                  key={kr.id}
                  kr={kr}
                  goal={goal}
                  now={now}
                  trend={trendOf(kr)}
                  tracked={trackedRows(kr, live, byId)}
                  celebrating={celebrating.has(kr.id)}
                  onEdit={() => setEditing(kr.id)}
                  onRemove={() => void writes.deleteKeyResult(kr.id)}
                  onValue={(value) => void writes.setKeyResultValue(kr.id, value)}
                />
              ),
            )}
          </ul>
        )}
        {adding && (
          <div className="gl-kr gl-kr--editing">
            <KeyResultForm
              noun={noun}
              tasks={pickerTasks}
              lists={lists}
              onSubmit={add}
              onCancel={() => setAdding(false)}
            />
          </div>
        )}
        {goal.keyResults.length === 0 && !adding && (
          <p className="gl-krs__empty">{`No ${nouns} yet — add one to start tracking progress.`}</p>
        )}
      </section>
    </article>
  );
}
