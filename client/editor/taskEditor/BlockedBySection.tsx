// What the task waits on ("Blocked by", with a "Blocked" badge while one of them is open) and,
// read-only, what waits on it ("Blocking"). A search adds a blocker (never the task itself or one
// it already waits on); a loop is refused by the service, whose message says why.

import { useQuery } from "@tanstack/react-query";
import { Ban, X } from "lucide-react";
import { useState } from "react";
import { queries } from "../../data";
import { useTaskDetailWrites } from "../../data/taskDetails";
import { api, type LinkRef, type TaskRef } from "../../protocol";
import { Badge, IconButton, cx } from "../../ui";
import { SearchPicker } from "./SearchPicker";
import { Section } from "./Section";

export const NOTHING_BLOCKS = "Nothing \u2014 this task is free to start.";

function TaskLink({ task, onOpen }: { task: LinkRef; onOpen: (id: string) => void }) {
  return (
    <button
      type="button"
      className={cx("te-row__title", task.completed && "te-done")}
      onClick={() => onOpen(task.id)}
    >
      {task.title}
    </button>
  );
}

export function BlockedBySection({
  taskId,
  onOpen,
}: {
  taskId: string;
  onOpen: (id: string) => void;
}) {
  const record = useQuery(queries.dependencies(taskId)).data;
  const writes = useTaskDetailWrites();
  const [busy, setBusy] = useState(false);
  const blockers = record?.dependencies ?? [];
  const dependents = record?.dependents ?? [];

  const change = async (send: () => Promise<boolean>) => {
    setBusy(true);
    try {
      await send();
    } finally {
      setBusy(false);
    }
  };
  const search = async (q: string): Promise<TaskRef[]> => {
    const found = await api.resolveTasks(q, taskId);
    return found.filter((t) => t.id !== taskId && !blockers.some((b) => b.id === t.id));
  };

  return (
    <Section
      title="Blocked by"
      icon={Ban}
      count={blockers.length}
      badge={record?.blocked ? <Badge tone="danger">Blocked</Badge> : undefined}
    >
      {blockers.length === 0 ? (
        <p className="te-empty">{NOTHING_BLOCKS}</p>
      ) : (
        <ul className="te-rows">
          {blockers.map((b) => (
            <li key={b.id} className="te-row">
              <TaskLink task={b} onOpen={onOpen} />
              <IconButton
                label="Remove dependency"
                icon={X}
                size="sm"
                disabled={busy}
                onClick={() => void change(() => writes.removeDependency(taskId, b.id))}
              />
            </li>
          ))}
        </ul>
      )}
      <SearchPicker<TaskRef>
        placeholder="Add a task this one waits on…"
        label="Add a task this one waits on"
        search={search}
        itemKey={(t) => t.id}
        itemText={(t) => t.title}
        disabled={busy}
        onPick={(t) => void change(() => writes.addDependency(taskId, t.id))}
      />
      {dependents.length > 0 && (
        <>
          <h4 className="te-subheading">{`Blocking \u00b7 ${dependents.length}`}</h4>
          <ul className="te-rows">
            {dependents.map((d) => (
              <li key={d.id} className="te-row">
                <TaskLink task={d} onOpen={onOpen} />
              </li>
            ))}
          </ul>
        </>
      )}
    </Section>
  );
}
