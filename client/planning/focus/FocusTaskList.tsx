// Ranked rows of focus tasks: the queue, or the recommender's picks.

import type { FocusTask } from "../../protocol";
import { useActiveTimer, useTimerActions } from "../../viewKit/timeTracking";
import { FocusRow } from "./FocusRow";
import { useListWorkspaces } from "./useListWorkspaces";

export interface FocusTaskListProps {
  tasks: readonly FocusTask[];
  label: string;
}

export function FocusTaskList({ tasks, label }: FocusTaskListProps) {
  const workspaceOf = useListWorkspaces();
  const timer = useActiveTimer();
  const actions = useTimerActions();
  return (
    <ol className="fq-list" aria-label={label}>
      {tasks.map((task, index) => (
        <FocusRow
          key={task.id}
          task={task}
          rank={index + 1}
          workspace={workspaceOf(task.listId)}
          focused={timer?.taskId === task.id}
          startDisabled={actions.busy !== null}
          onStartFocus={(t) => void actions.start(t.id, "Couldn't start the focus session.")}
        />
      ))}
    </ol>
  );
}
