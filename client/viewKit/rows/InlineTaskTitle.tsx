// A task's title in a row. At rest a button; a click opens the editor and turns the title into a
// field with the caret where the click landed. Enter or leaving saves a trimmed, changed,
// non-empty title (optimistically); anything else, or Escape, reverts. In the narrow layout a
// click only opens the editor.

import {
  memo,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type MouseEvent,
} from "react";
import { useOptimisticTaskUpdate } from "../../data/optimistic";
import { TASK_TITLE_ATTR } from "../../services/editorController";
import { caretOffsetAt, centreCaret } from "./caret";
import "./rows.css";

export const RENAME_FAILED = "Couldn't rename the task.";

export interface InlineTaskTitleProps {
  taskId: string;
  title: string;
  done: boolean;
  narrow: boolean;
  onOpen: (taskId: string) => void;
}

export const InlineTaskTitle = memo(function InlineTaskTitle({
  taskId,
  title,
  done,
  narrow,
  onOpen,
}: InlineTaskTitleProps) {
  const rename = useOptimisticTaskUpdate();
  const [caret, setCaret] = useState<number | null>(null);
  const [draft, setDraft] = useState(title);
  const text = useRef<HTMLSpanElement>(null);
  const field = useRef<HTMLInputElement>(null);
  const editing = caret !== null;

  // While not editing the title follows changes made elsewhere.
  if (!editing && draft !== title) setDraft(title);

  useLayoutEffect(() => {
    const input = field.current;
    if (caret === null || !input) return;
    input.focus({ preventScroll: true });
    input.setSelectionRange(caret, caret);
    centreCaret(input, caret);
    // Once per start of editing.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editing]);

  const start = (event: MouseEvent<HTMLButtonElement>): void => {
    event.stopPropagation();
    onOpen(taskId);
    if (narrow) return;
    const at = text.current
      ? caretOffsetAt(text.current, event.clientX, event.clientY)
      : title.length;
    setDraft(title);
    setCaret(at);
  };

  const finish = (save: boolean): void => {
    if (caret === null) return;
    setCaret(null);
    const next = draft.trim();
    if (save && next && next !== title) void rename(taskId, { title: next }, RENAME_FAILED);
    else setDraft(title);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    event.stopPropagation();
    if (event.key === "Enter" && !event.nativeEvent.isComposing) {
      event.preventDefault();
      finish(true);
    } else if (event.key === "Escape") {
      event.preventDefault();
      finish(false);
    }
  };

  if (editing) {
    return (
      <input
        ref={field}
        className="lv-title lv-title--field"
        value={draft}
        aria-label="Task title"
        onChange={(event) => setDraft(event.target.value)}
        onKeyDown={onKeyDown}
        onBlur={() => finish(true)}
        onClick={(event) => event.stopPropagation()}
        {...{ [TASK_TITLE_ATTR]: taskId }}
      />
    );
  }
  return (
    <button type="button" className={done ? "lv-title lv-title--done" : "lv-title"} onClick={start}>
      <span ref={text} className="lv-title__text" {...{ [TASK_TITLE_ATTR]: taskId }}>
        {title}
      </span>
    </button>
  );
});
