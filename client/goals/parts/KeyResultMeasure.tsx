// What a key result measures, by kind: a metric's current value (saved on leaving the field when
// it changed) over its target; a list's name and done/total; a task's title, or done/n tasks.

import { useEffect, useState, type KeyboardEvent } from "react";
import { Link } from "react-router";
import type { KeyResult } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { Tooltip } from "../../ui";
import { formatNumber } from "../model/labels";

function MetricValue({
  kr,
  editable,
  onValue,
}: {
  kr: KeyResult;
  editable: boolean;
  onValue: (value: number) => void;
}) {
  const [text, setText] = useState(formatNumber(kr.currentValue));
  useEffect(() => setText(formatNumber(kr.currentValue)), [kr.currentValue]);
  const save = () => {
    const value = Number(text);
    if (text.trim() === "" || !Number.isFinite(value)) {
      setText(formatNumber(kr.currentValue));
      return;
    }
    if (value !== kr.currentValue) onValue(value);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") event.currentTarget.blur();
  };
  return (
    <span className="gl-measure gl-measure--metric">
      {editable ? (
        <Tooltip content="Update current value">
          <input
            className="gl-measure__value"
            type="number"
            inputMode="decimal"
            step="any"
            aria-label={`Current value of ${kr.title}`}
            value={text}
            onChange={(event) => setText(event.target.value)}
            onBlur={save}
            onKeyDown={onKeyDown}
          />
        </Tooltip>
      ) : (
        <span className="gl-measure__value-text">{formatNumber(kr.currentValue)}</span>
      )}
      <span className="gl-measure__target">
        / {formatNumber(kr.targetValue)}
        {kr.unit ? ` ${kr.unit}` : ""}
      </span>
    </span>
  );
}

export function KeyResultMeasure({
  kr,
  editable,
  onValue,
}: {
  kr: KeyResult;
  editable: boolean;
  onValue: (value: number) => void;
}) {
  const { open } = useEditor();
  if (kr.kind === "metric") return <MetricValue kr={kr} editable={editable} onValue={onValue} />;
  if (kr.kind === "list") {
    if (!kr.linkedListId) return <span className="gl-measure gl-measure--gone">List removed</span>;
    return (
      <span className="gl-measure">
        <Link className="gl-measure__link" to={`/lists/${encodeURIComponent(kr.linkedListId)}`}>
          {kr.linkedListName ?? "List"}
        </Link>
        <span className="gl-measure__count">
          {kr.listCompleted}/{kr.listTotal}
        </span>
      </span>
    );
  }
  if (kr.linkedTasks.length === 0) {
    return <span className="gl-measure gl-measure--gone">Task removed</span>;
  }
  if (kr.linkedTasks.length === 1) {
    const task = kr.linkedTasks[0];
    return (
      <span className="gl-measure">
        <Tooltip content="Open task">
          <button type="button" className="gl-measure__task" onClick={() => open(task.id)}>
            {task.title}
          </button>
        </Tooltip>
      </span>
    );
  }
  const done = kr.linkedTasks.filter((t) => t.done).length;
  const list = kr.linkedTasks.map((t) => `${t.done ? "✓ " : ""}${t.title}`).join("\n");
  return (
    <span className="gl-measure">
      <Tooltip content={<span className="gl-measure__tasks-tip">{list}</span>}>
        <span className="gl-measure__count" tabIndex={0}>
          {done}/{kr.linkedTasks.length} tasks
        </span>
      </Tooltip>
    </span>
  );
}
