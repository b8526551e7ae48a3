// One row of the next-actions queue (and of the recommender's picks): its rank, the completion
// check, the title with its estimate prefix, where it lives (workspace and list), why it ranks
// where it does, the usual badges and the score. A play button starts a focus session on it.
// Pressing the row elsewhere opens the task.

import { Briefcase, Clock, Play } from "lucide-react";
import { memo } from "react";
import { resourceUrl, type FocusTask, type Workspace } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { Check, TaskBadges, TimePrefix } from "../../tasks";
import { Icon, IconButton, Tooltip, cx } from "../../ui";
import { useTaskDone } from "../../viewKit/rows/useTaskDone";

export const START_FOCUS_LABEL = "Start a focus session on this task";
export const FOCUS_RUNNING_LABEL = "Focus session running";

export interface FocusRowProps {
  task: FocusTask;
  rank: number;
  workspace: Workspace | null;
  /** The focus timer runs on this task. */
  focused: boolean;
  /** Starting is under way or not possible right now. */
  startDisabled: boolean;
  onStartFocus: (task: FocusTask) => void;
}

function WorkspaceIcon({ workspace }: { workspace: Workspace }) {
  const hint = `Workspace: ${workspace.name}`;
  return (
    <Tooltip content={hint} describe={false}>
      <span className="fq-row__workspace" role="img" aria-label={hint} tabIndex={-1}>
        {workspace.iconUrl ? (
          <img src={resourceUrl(workspace.iconUrl)} alt="" width={14} height={14} />
        ) : (
          <Icon icon={Briefcase} size={12} />
        )}
      </span>
    </Tooltip>
  );
}

export const FocusRow = memo(function FocusRow({
  task,
  rank,
  workspace,
  focused,
  startDisabled,
  onStartFocus,
}: FocusRowProps) {
  const { open } = useEditor();
  const { done, toggleDone } = useTaskDone(task);
  const score = Math.round(task.score);
  return (
    <li
      className={cx("fq-row", done && "fq-row--done")}
      data-task-id={task.id}
      onClick={(event) => {
        if ((event.target as HTMLElement).closest("button, a, input")) return;
        open(task.id);
      }}
    >
      <span className="fq-row__rank" aria-label={`Rank ${rank}`}>
        {rank}
      </span>
      <Check done={done} onToggle={toggleDone} className="fq-row__check" />
      <div className="fq-row__main">
        <button
          type="button"
          className="fq-row__title"
          data-task-title={task.id}
          onClick={() => open(task.id, { morph: true })}
        >
          <TimePrefix task={task} />
          <span className="fq-row__title-text">{task.title}</span>
        </button>
        <div className="fq-row__meta">
          <span className="fq-row__where">
            {workspace && <WorkspaceIcon workspace={workspace} />}
            <span className="fq-row__list">{task.listName ?? "No list"}</span>
          </span>
          {task.reasons.map((reason) => (
            <span key={reason} className="fq-row__reason">
              {reason}
            </span>
          ))}
          <TaskBadges task={task} />
        </div>
      </div>
      {focused ? (
        <Tooltip content={FOCUS_RUNNING_LABEL} describe={false}>
          <span
            className="fq-row__focused"
            role="img"
            aria-label={FOCUS_RUNNING_LABEL}
            tabIndex={0}
          >
            <Icon icon={Clock} size={14} />
          </span>
        </Tooltip>
      ) : (
        <IconButton
          className="fq-row__start"
          label={START_FOCUS_LABEL}
          icon={Play}
          size="sm"
          disabled={startDisabled}
          onClick={() => onStartFocus(task)}
        />
      )}
      <Tooltip content={`Priority score ${score}`} describe={false}>
        <span className="fq-row__score" tabIndex={0} aria-label={`Priority score ${score}`}>
          {score}
        </span>
      </Tooltip>
    </li>
  );
});
