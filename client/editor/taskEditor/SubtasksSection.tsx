// The Subtasks section: each child with its check, its title opening it in this panel and its own
// subtask count; then a form that adds one (staged images go with it). The field is cleared
// before the create is sent, so a quick second Enter cannot add it twice; a failure puts the text
// and images back.

import { ListTree, Plus } from "lucide-react";
import { useRef, useState, type FormEvent } from "react";
import {
  useOptimisticAddSubtask,
  useOptimisticDone,
  useToggleComplete,
} from "../../data/optimistic";
import type { TaskNode } from "../../protocol";
import { toastError } from "../../services";
import { Check } from "../../tasks";
import { Button, cx } from "../../ui";
import { ImageAttachButton } from "../../viewKit/attachments";
import { useStagedImages } from "../../viewKit/quickadd/useStagedImages";
import { Section } from "./Section";

export const ADD_SUBTASK_FAILED = "Couldn't add the subtask. Please try again.";

function SubtaskRow({ task, onOpen }: { task: TaskNode; onOpen: (id: string) => void }) {
  const done = useOptimisticDone(task.id, task.completedAt !== null);
  const toggle = useToggleComplete();
  const count = task.subtaskCount ?? task.children?.length ?? 0;
  return (
    <li className="te-subtask">
      <Check done={done} onToggle={() => void toggle(task.id, done)} />
      <button
        type="button"
        className={cx("te-subtask__title", done && "te-done")}
        onClick={() => onOpen(task.id)}
      >
        {task.title}
      </button>
      {count > 0 && <span className="te-section__count">{count}</span>}
    </li>
  );
}

export function SubtasksSection({
  task,
  onOpen,
}: {
  task: TaskNode;
  onOpen: (id: string) => void;
}) {
  const children = task.children ?? [];
  const add = useOptimisticAddSubtask();
  const [title, setTitle] = useState("");
  const { images, setImages, onPaste } = useStagedImages();
  const field = useRef<HTMLInputElement>(null);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const text = title.trim();
    if (!text) return;
    const staged = images;
    setTitle("");
    setImages([]);
    add(task.id, text, staged).catch((error: unknown) => {
      setTitle(text);
      setImages(staged);
      toastError(error, ADD_SUBTASK_FAILED);
    });
  };

  return (
    <Section
      title="Subtasks"
      icon={ListTree}
      count={children.length}
      defaultOpen={children.length > 0}
    >
      {children.length > 0 && (
        <ul className="te-subtasks">
          {children.map((child) => (
            <SubtaskRow key={child.id} task={child} onOpen={onOpen} />
          ))}
        </ul>
      )}
      <form className="te-inline-form" onSubmit={submit}>
        <input
          ref={field}
          className="te-control"
          value={title}
          placeholder="New subtask"
          aria-label="New subtask"
          onChange={(e) => setTitle(e.target.value)}
          onPaste={onPaste}
        />
        <ImageAttachButton files={images} onChange={setImages} />
        <Button size="sm" type="submit" icon={Plus} disabled={!title.trim()}>
          Add
        </Button>
      </form>
    </Section>
  );
}
