// The subtasks under an expanded flat row: two placeholder rows while the task's subtree loads,
// then one row per direct subtask (check and in-place title), then the "Add a subtask…" field.

import { useQuery } from "@tanstack/react-query";
import { memo, useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { queries } from "../../data";
import {
  prunePendingDelete,
  useOptimisticAddSubtask,
  usePendingDeleteVersion,
} from "../../data/optimistic";
import { toastError } from "../../services";
import type { TaskNode } from "../../protocol";
import { Check } from "../../tasks";
import { InlineTaskTitle } from "../rows/InlineTaskTitle";
import { useRowActions } from "../rows/rowActions";
import { useTaskDone } from "../rows/useTaskDone";

export const ADD_SUBTASK_FAILED = "Couldn't add the subtask. Please try again.";

const NO_CHILDREN: TaskNode[] = [];

const SubtaskRow = memo(function SubtaskRow({ task, narrow }: { task: TaskNode; narrow: boolean }) {
  const actions = useRowActions();
  const { done, toggleDone } = useTaskDone(task);
  return (
    <div className="fl-subtask" data-task-id={task.id}>
      <Check done={done} onToggle={toggleDone} className="fl-row__check" />
      <InlineTaskTitle
        taskId={task.id}
        title={task.title}
        done={done}
        narrow={narrow}
        onOpen={actions.openTask}
      />
    </div>
  );
});

function AddSubtaskField({ parentId, focusKey }: { parentId: string; focusKey: number }) {
  const add = useOptimisticAddSubtask();
  const [text, setText] = useState("");
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (focusKey > 0) field.current?.focus({ preventScroll: true });
  }, [focusKey]);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    const title = text.trim();
    if (!title) return;
    setText("");
    add(parentId, title).catch((error: unknown) => {
      setText((now) => (now ? now : title));
      toastError(error, ADD_SUBTASK_FAILED);
    });
  };

  return (
    <input
      ref={field}
      className="fl-subtask-add"
      placeholder="Add a subtask…"
      aria-label="Add a subtask"
      value={text}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={onKeyDown}
      enterKeyHint="done"
    />
  );
}

export interface FlatSubtasksProps {
  parentId: string;
  narrow: boolean;
  /** Increases when the add field should take focus ("Add subtask" from the menu). */
  focusKey: number;
}

export const FlatSubtasks = memo(function FlatSubtasks({
  parentId,
  narrow,
  focusKey,
}: FlatSubtasksProps) {
  const subtree = useQuery(queries.subtree(parentId));
  const version = usePendingDeleteVersion();
  const children = subtree.data?.children ?? NO_CHILDREN;
  // The pending-delete version changes what the prune leaves out.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const shown = useMemo(() => prunePendingDelete(children), [children, version]);
  const loading = subtree.data === undefined;

  return (
    <div className="fl-subtasks" role="group" aria-label="Subtasks">
      {loading ? (
        <div aria-busy="true" aria-label="Loading subtasks">
          <div className="fl-subtask fl-subtask--placeholder" />
          <div className="fl-subtask fl-subtask--placeholder" />
        </div>
      ) : (
        shown.map((child) => <SubtaskRow key={child.id} task={child} narrow={narrow} />)
      )}
      <AddSubtaskField parentId={parentId} focusKey={focusKey} />
    </div>
  );
});
