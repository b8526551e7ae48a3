// One task row of the List mode: disclosure, completion check, title (renamable in place) with its
// markers, description and badge line, the field columns, and the actions menu. Rows are memoised
// and take only values that stay identical while their task is unchanged, so an edit redraws one
// row.

import { FileText, ImageUp, UserRound } from "lucide-react";
import { memo } from "react";
import { useImageUploading } from "../../../data/optimistic";
import type { Status, TaskNode, ViewFieldKey } from "../../../protocol";
import { Check, TaskBadges, TaskDueCell } from "../../../tasks";
import { Icon, Tooltip, cx } from "../../../ui";
import { FIELD_WIDTHS } from "../model/fieldColumns";
import { countRowRender } from "../probe";
import { InlineTaskTitle } from "../../../viewKit/rows/InlineTaskTitle";
import { RowMenu } from "../../../viewKit/rows/RowMenu";
import { SubtaskDisclosure } from "../../../viewKit/rows/SubtaskDisclosure";
import { useTaskRow } from "../../../viewKit/rows/useTaskRow";

/** Indent per level of nesting. */
export const INDENT_PX = 22;

export interface TaskRowProps {
  task: TaskNode;
  depth: number;
  hasChildren: boolean;
  expanded: boolean;
  listBadge: string | null;
  columns: readonly ViewFieldKey[];
  statuses: ReadonlyMap<string, Status>;
  /** The task is open in the editor. */
  active: boolean;
  narrow: boolean;
}

/** The description's first line as plain text (Markdown marks dropped). */
export function descriptionLine(description: string | null | undefined): string {
  const line = (description ?? "")
    .split("\n")
    .map((part) => part.trim())
    .find((part) => part.length > 0);
  if (!line) return "";
  return line
    .replace(/^(#{1,6}\s+|[-*+]\s+(\[[ xX]\]\s+)?|>\s+|\d+[.)]\s+)/, "")
    .replace(/!?\[([^\]]*)\]\([^)]*\)/g, "$1")
    .replace(/\[\[([^\]]+)\]\]/g, "$1")
    .replace(/[*_`~]/g, "")
    .trim();
}

function StatusCell({ status }: { status: Status | undefined }) {
  return (
    <span className="lv-cell lv-cell--status" style={{ width: FIELD_WIDTHS.status }}>
      {status && (
        <Tooltip content={`Status: ${status.name}`}>
          <span className="lv-status-pill" tabIndex={-1}>
            <span className="lv-dot" style={{ background: status.color ?? undefined }} />
            <span className="lv-status-pill__name">{status.name}</span>
          </span>
        </Tooltip>
      )}
    </span>
  );
}

function AssigneeCell({ assigneeId }: { assigneeId: string | null }) {
  return (
    <span className="lv-cell lv-cell--assignee" style={{ width: FIELD_WIDTHS.assignee }}>
      {assigneeId && (
        <span className="lv-assignee" title="Assigned">
          <Icon icon={UserRound} size={14} />
        </span>
      )}
    </span>
  );
}

export const TaskRow = memo(function TaskRow({
  task,
  depth,
  hasChildren,
  expanded,
  listBadge,
  columns,
  statuses,
  active,
  narrow,
}: TaskRowProps) {
  countRowRender(task.id);
  const { actions, done, toggleDone, menu, handlers } = useTaskRow(task);
  const uploading = useImageUploading(task.id);
  const description = descriptionLine(task.description);
  const dueShown = columns.includes("due");

  return (
    <div
      className={cx("lv-row", active && "lv-row--active", done && "lv-row--done")}
      data-task-id={task.id}
      data-depth={depth}
      style={{ paddingInlineStart: `calc(var(--row-pad-x) + ${depth * INDENT_PX}px)` }}
      {...handlers}
    >
      <SubtaskDisclosure
        className="lv-row__disclosure"
        shown={hasChildren}
        expanded={expanded}
        title={task.title}
        onToggle={() => actions.toggleExpanded(task.id)}
      />
      <Check done={done} onToggle={toggleDone} className="lv-row__check" />
      <div className="lv-row__main">
        <div className="lv-row__line">
          <InlineTaskTitle
            taskId={task.id}
            title={task.title}
            done={done}
            narrow={narrow}
            onOpen={actions.openTask}
          />
          {description && (
            <Tooltip content="Has a description">
              <span className="lv-marker" tabIndex={-1} aria-label="Has a description">
                <Icon icon={FileText} size={12} />
              </span>
            </Tooltip>
          )}
          {listBadge && (
            <Tooltip content={`In ${listBadge}`}>
              <span className="lv-list-badge" tabIndex={-1}>
                {listBadge}
              </span>
            </Tooltip>
          )}
          {uploading && (
            <Tooltip content="Uploading image…">
              <span className="lv-uploading" tabIndex={-1}>
                <Icon icon={ImageUp} size={12} />
                Uploading…
              </span>
            </Tooltip>
          )}
        </div>
        {description && <div className="lv-row__description">{description}</div>}
        <div className="lv-row__meta">
          <TaskBadges task={task} showSubtasks showTime hideDue={dueShown} />
        </div>
      </div>
      {columns.map((key) => {
        if (key === "due") {
          return (
            <span key={key} className="lv-cell lv-cell--due" style={{ width: FIELD_WIDTHS.due }}>
              <TaskDueCell task={task} />
            </span>
          );
        }
        if (key === "status") {
          return (
            <StatusCell
              key={key}
              status={task.statusId ? statuses.get(task.statusId) : undefined}
            />
          );
        }
        return <AssigneeCell key={key} assigneeId={task.assigneeId ?? null} />;
      })}
      <RowMenu task={task} done={done} handle={menu} />
    </div>
  );
});
