// Adding or editing a key result: its title, its kind, and by kind the numbers (start, current,
// target, unit), the linked tasks (chips and a chooser) or the linked list (a chooser of every
// list and folder). The form always sends every field; the links of the other kinds go empty.

import { X } from "lucide-react";
import { useState, type FormEvent } from "react";
import type { KeyResult, KeyResultInput, KeyResultKind, ListNode, Task } from "../../protocol";
import { Button, Field, IconButton, SegmentedControl } from "../../ui";

const KINDS = [
  { value: "metric", label: "Metric" },
  { value: "task", label: "Task" },
  { value: "list", label: "List" },
] as const;

const INDENT = "\u00a0\u00a0";

function flattenLists(nodes: readonly ListNode[], depth = 0): { id: string; label: string }[] {
  return nodes.flatMap((node) => [
    { id: node.id, label: INDENT.repeat(depth) + node.name },
    ...flattenLists(node.children ?? [], depth + 1),
  ]);
}

function numberOr(text: string, fallback: number): number {
  const value = Number(text);
  return text.trim() !== "" && Number.isFinite(value) ? value : fallback;
}

export interface KeyResultFormProps {
  /** The key result being edited; none when adding. */
  initial?: KeyResult;
  /** "key result" or "milestone". */
  noun: string;
  tasks: readonly Task[];
  lists: readonly ListNode[];
  onSubmit: (input: KeyResultInput & { title: string }) => Promise<boolean>;
  onCancel: () => void;
}

export function KeyResultForm({
  initial,
  noun,
  tasks,
  lists,
  onSubmit,
  onCancel,
}: KeyResultFormProps) {
  const [title, setTitle] = useState(initial?.title ?? "");
  const [kind, setKind] = useState<KeyResultKind>(initial?.kind ?? "metric");
  const [start, setStart] = useState(String(initial?.startValue ?? 0));
  const [current, setCurrent] = useState(String(initial?.currentValue ?? 0));
  const [target, setTarget] = useState(String(initial?.targetValue ?? 100));
  const [unit, setUnit] = useState(initial?.unit ?? "");
  const [taskIds, setTaskIds] = useState<string[]>(initial?.linkedTaskIds ?? []);
  const [listId, setListId] = useState<string>(initial?.linkedListId ?? "");
  const [busy, setBusy] = useState(false);

  const byId = new Map(tasks.map((t) => [t.id, t]));
  const knownTitle = (id: string) =>
    byId.get(id)?.title ?? initial?.linkedTasks.find((t) => t.id === id)?.title ?? "Task";
  const blocked =
    title.trim() === "" ||
    (kind === "task" && taskIds.length === 0) ||
    (kind === "list" && listId === "") ||
    busy;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (blocked) return;
    setBusy(true);
    const ok = await onSubmit({
      title: title.trim(),
      kind,
      startValue: numberOr(start, 0),
      currentValue: numberOr(current, 0),
      targetValue: numberOr(target, 100),
      unit: unit.trim(),
      linkedTaskIds: kind === "task" ? taskIds : [],
      linkedListId: kind === "list" ? listId : null,
    });
    // On success the caller closes the form; otherwise it stays, usable again.
    if (!ok) setBusy(false);
  };

  return (
    <form
      className="gl-form gl-form--kr"
      aria-label={initial ? `Edit ${noun}` : `New ${noun}`}
      onSubmit={(e) => void submit(e)}
    >
      <Field
        label="Title"
        placeholder={
          kind === "metric" ? "Result, e.g. Grow active users" : "Result, e.g. Ship the beta"
        }
        value={title}
        onChange={(e) => setTitle(e.target.value)}
        data-autofocus=""
        autoFocus
      />
      <SegmentedControl label="Kind" options={KINDS} value={kind} onChange={setKind} size="sm" />
      {kind === "metric" && (
        <div className="gl-form__numbers">
          <Field
            label="Start"
            type="number"
            step="any"
            value={start}
            onChange={(e) => setStart(e.target.value)}
          />
          <Field
            label="Current"
            type="number"
            step="any"
            value={current}
            onChange={(e) => setCurrent(e.target.value)}
          />
          <Field
            label="Target"
            type="number"
            step="any"
            value={target}
            onChange={(e) => setTarget(e.target.value)}
          />
          <Field
            label="Unit"
            placeholder="e.g. users"
            value={unit}
            onChange={(e) => setUnit(e.target.value)}
          />
        </div>
      )}
      {kind === "task" && (
        <div className="gl-form__links" role="group" aria-label="Linked tasks">
          <span className="gl-form__label">Linked tasks</span>
          {taskIds.length > 0 && (
            <ul className="gl-chips">
              {taskIds.map((id) => (
                <li key={id} className="gl-chip">
                  <span className="gl-chip__title">{knownTitle(id)}</span>
                  <IconButton
                    label={`Remove ${knownTitle(id)}`}
                    icon={X}
                    size="sm"
                    tooltip={false}
                    onClick={() => setTaskIds(taskIds.filter((t) => t !== id))}
                  />
                </li>
              ))}
            </ul>
          )}
          <select
            className="gl-select"
            aria-label={taskIds.length === 0 ? "Choose a task…" : "Add another task…"}
            value=""
            onChange={(e) => e.target.value && setTaskIds([...taskIds, e.target.value])}
          >
            <option value="">
              {taskIds.length === 0 ? "Choose a task…" : "Add another task…"}
            </option>
            {tasks
              .filter((t) => !taskIds.includes(t.id))
              .map((t) => (
                <option key={t.id} value={t.id}>
                  {t.completedAt ? `✓ ${t.title}` : t.title}
                </option>
              ))}
          </select>
        </div>
      )}
      {kind === "list" && (
        <label className="gl-form__links">
          <span className="gl-form__label">Linked list</span>
          <select className="gl-select" value={listId} onChange={(e) => setListId(e.target.value)}>
            <option value="">Choose a list…</option>
            {flattenLists(lists).map((l) => (
              <option key={l.id} value={l.id}>
                {l.label}
              </option>
            ))}
          </select>
        </label>
      )}
      <div className="gl-form__actions">
        <Button variant="ghost" onClick={onCancel}>
          Cancel
        </Button>
        <Button variant="primary" type="submit" disabled={blocked}>
          {initial ? "Save" : `Add ${noun}`}
        </Button>
      </div>
    </form>
  );
}
