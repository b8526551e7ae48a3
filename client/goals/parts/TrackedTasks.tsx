// The tasks a key result tracks, under its row: a check or circle, the title and, when dated, the
// month and day (marked when open and past due). A row opens its task.

import { CheckCircle2, Circle } from "lucide-react";
import type { KeyboardEvent } from "react";
import { useEditor } from "../../services/editorController";
import { Icon, Tooltip } from "../../ui";
import { monthDay } from "../model/labels";
import { isPastDue, type TrackedRow } from "../model/trackedTasks";

export function TrackedTasks({
  rows,
  more,
  now,
}: {
  rows: readonly TrackedRow[];
  more: number;
  now: number;
}) {
  const { open } = useEditor();
  if (rows.length === 0) return null;
  const onKey = (id: string) => (event: KeyboardEvent) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      open(id);
    }
  };
  return (
    <ul className="gl-tracked" aria-label="Tracked tasks">
      {rows.map((row) => (
        <li key={row.id}>
          <Tooltip content="Open task">
            <div
              role="button"
              tabIndex={0}
              className="gl-tracked__row"
              data-done={row.done || undefined}
              onClick={() => open(row.id)}
              onKeyDown={onKey(row.id)}
            >
              <Icon
                icon={row.done ? CheckCircle2 : Circle}
                size={14}
                className="gl-tracked__mark"
              />
              <span className="gl-tracked__title">
                {row.done && <span className="ui-visually-hidden">Done: </span>}
                {row.title}
              </span>
              {row.dueAt && (
                <span className="gl-tracked__due" data-late={isPastDue(row, now) || undefined}>
                  {monthDay(row.dueAt)}
                </span>
              )}
            </div>
          </Tooltip>
        </li>
      ))}
      {more > 0 && <li className="gl-tracked__more">+{more} more</li>}
    </ul>
  );
}
