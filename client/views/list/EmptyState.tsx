// The empty tree: a tick, "No tasks yet" and a hint; without completed or hidden tasks included,
// also a dashed "Add task" button opening an inline composer that stays open for the next task.

import { CircleCheck, Plus } from "lucide-react";
import { useLayoutEffect, useRef, useState } from "react";
import { useOptimisticCreateTask } from "../../data/optimistic";
import { useEditor } from "../../services/editorController";
import { toastError } from "../../services";
import { Icon } from "../../ui";
import { ComposerButtons } from "../../viewKit/quickadd/ComposerButtons";
import { composerKeyDown } from "../../viewKit/quickadd/composerKeys";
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

  const close = (): void => {
    setText("");
    onClose();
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
        onKeyDown={(event) => composerKeyDown(event, () => void submit(), close)}
        onBlur={() => {
          if (!text.trim()) onClose();
        }}
      />
      <div className="lv-composer__buttons">
        <ComposerButtons onCancel={close} onAdd={() => void submit()} canAdd={!!text.trim()} />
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
