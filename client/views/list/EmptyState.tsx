// The empty tree: a tick, "No tasks yet" and a hint; without completed or hidden tasks included,
// also a dashed "Add task" button opening an inline composer that stays open for the next task.

import { CircleCheck, Plus } from "lucide-react";
import { useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { useOptimisticCreateTask } from "../../data/optimistic";
import { useEditor } from "../../frame/editor/editorController";
import { toastError } from "../../frame/services";
import { Button, Icon } from "../../ui";
import { ADD_TASK_FAILED } from "./quickadd/ListQuickAdd";
import type { AddTargets } from "./quickadd/useAddTargets";

export interface EmptyStateProps {
  /** Completed or hidden tasks are included (then nothing matches the filters). */
  filtered: boolean;
  picks: AddTargets;
  narrow: boolean;
}

function InlineComposer({
  picks,
  narrow,
  onClose,
}: Omit<EmptyStateProps, "filtered"> & {
  onClose: () => void;
}) {
  const editor = useEditor();
  const create = useOptimisticCreateTask();
  const [text, setText] = useState("");
  const field = useRef<HTMLTextAreaElement>(null);

  useLayoutEffect(() => {
    field.current?.focus();
  }, []);

  const target = picks.defaultTarget;
  const submit = async (): Promise<void> => {
    const title = text.trim();
    if (!title || !target) return;
    setText("");
    const statusId = picks.statusFor(target.id);
    try {
      const created = await create({ title, listId: target.id, ...(statusId ? { statusId } : {}) });
      if (!narrow) editor.open(created.id, { morph: false });
    } catch (error) {
      setText((now) => (now ? now : title));
      toastError(error, ADD_TASK_FAILED);
    }
    field.current?.focus();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>): void => {
    if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void submit();
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      setText("");
      onClose();
    }
  };

  return (
    <div className="lv-composer">
      <textarea
        ref={field}
        rows={2}
        className="lv-composer__field"
        placeholder="Add a task…"
        aria-label="Add a task"
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
        onBlur={() => {
          if (!text.trim()) onClose();
        }}
      />
      <div className="lv-composer__buttons">
        <Button
          size="sm"
          variant="ghost"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => {
            setText("");
            onClose();
          }}
        >
          Cancel
        </Button>
        <Button
          size="sm"
          variant="primary"
          disabled={!text.trim()}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => void submit()}
        >
          Add
        </Button>
      </div>
    </div>
  );
}

export function EmptyState({ filtered, picks, narrow }: EmptyStateProps) {
  const [composing, setComposing] = useState(false);
  return (
    <div className="lv-empty">
      <span className="lv-empty__glyph">
        <Icon icon={CircleCheck} size={28} />
      </span>
      <h2 className="lv-empty__title">No tasks yet</h2>
      <p className="lv-empty__hint">
        {filtered ? "Nothing matches the current filters." : "Add your first task to get started."}
      </p>
      {!filtered &&
        picks.defaultTarget &&
        (composing ? (
          <InlineComposer picks={picks} narrow={narrow} onClose={() => setComposing(false)} />
        ) : (
          <button type="button" className="lv-empty__add" onClick={() => setComposing(true)}>
            <Icon icon={Plus} size={14} />
            Add task
          </button>
        ))}
    </div>
  );
}
