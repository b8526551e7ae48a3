// The foot: "Delete task" (after a confirmation; the panel closes once the delete stands) and the
// completion button, pressed while the task shows as done.

import { CheckCircle2, Circle, Trash2 } from "lucide-react";
import { useConfirmedDelete, useOptimisticDone, useToggleComplete } from "../../data/optimistic";
import type { TaskNode } from "../../protocol";
import { confirm } from "../../services";
import { Button } from "../../ui";
import { forgetDrafts } from "./draftStore";
import { completionText } from "./editorModel";

export interface EditorFootProps {
  task: TaskNode;
  onDeleted: () => void;
  /** Nothing is to be saved for a deleted task. */
  abandon: () => void;
}

export function EditorFoot({ task, onDeleted, abandon }: EditorFootProps) {
  const done = useOptimisticDone(task.id, task.completedAt !== null);
  const toggle = useToggleComplete();
  const remove = useConfirmedDelete();

  const askDelete = async () => {
    const yes = await confirm({
      title: "Delete task?",
      message: `Delete "${task.title}" and its subtasks?`,
      confirmLabel: "Delete task",
      danger: true,
    });
    if (!yes) return;
    if (await remove(task.id)) {
      abandon();
      forgetDrafts(task.id);
      onDeleted();
    }
  };

  return (
    <div className="te-foot">
      <Button size="sm" variant="ghost" icon={Trash2} onClick={() => void askDelete()}>
        Delete task
      </Button>
      <Button
        size="sm"
        variant={done ? "secondary" : "primary"}
        icon={done ? CheckCircle2 : Circle}
        aria-pressed={done}
        onClick={() => void toggle(task.id, done)}
      >
        {completionText(done ? (task.completedAt ?? new Date().toISOString()) : null)}
      </Button>
    </div>
  );
}
