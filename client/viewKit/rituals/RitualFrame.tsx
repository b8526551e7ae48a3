// What both rituals share: the dialog frame (a centred card as wide as the smaller of 560 px and
// 94 % of the window, at most 88 % of its height, with a scrolling body), groups of task rows
// headed "{title} · {n}" (left out when empty), and the task row itself — the completion check,
// the title with its estimate prefix (struck through when done, dimmed when it slipped) and the
// badges; pressing the row opens the task.

import type { LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import type { Task } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { Check, TaskBadges, TimePrefix } from "../../tasks";
import { Dialog, cx } from "../../ui";
import { useTaskDone } from "../rows/useTaskDone";
import "./rituals.css";

export function RitualFrame(props: {
  title: string;
  subtitle: string;
  icon: LucideIcon;
  onClose: () => void;
  footer: ReactNode;
  children: ReactNode;
}) {
  return (
    <Dialog
      open
      onClose={props.onClose}
      title={props.title}
      description={props.subtitle}
      icon={props.icon}
      footer={props.footer}
      showClose={false}
      className="rt-dialog"
    >
      {props.children}
    </Dialog>
  );
}

function RitualRow({ task, slipped }: { task: Task; slipped: boolean }) {
  const { open } = useEditor();
  const { done, toggleDone } = useTaskDone(task);
  return (
    <li
      className={cx("rt-row", done && "rt-row--done", slipped && "rt-row--slipped")}
      data-task-id={task.id}
      onClick={(event) => {
        if ((event.target as HTMLElement).closest("button, a, input")) return;
        open(task.id);
      }}
    >
      <Check done={done} onToggle={toggleDone} className="rt-row__check" />
      <div className="rt-row__main">
        <button type="button" className="rt-row__title" onClick={() => open(task.id)}>
          <TimePrefix task={task} />
          <span className="rt-row__text">{task.title}</span>
        </button>
        <div className="rt-row__meta">
          <TaskBadges task={task} />
        </div>
      </div>
    </li>
  );
}

export function RitualGroup({
  title,
  tasks,
  slipped = false,
}: {
  title: string;
  tasks: readonly Task[];
  slipped?: boolean;
}) {
  if (tasks.length === 0) return null;
  const heading = `${title} · ${tasks.length}`;
  return (
    <section className="rt-group" aria-label={title}>
      <h3 className="rt-group__title">{heading}</h3>
      <ul className="rt-group__rows">
        {tasks.map((task) => (
          <RitualRow key={task.id} task={task} slipped={slipped} />
        ))}
      </ul>
    </section>
  );
}
