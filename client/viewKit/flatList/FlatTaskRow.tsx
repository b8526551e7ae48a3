// One row of a flat task list: optional grip, disclosure caret (its room kept when there are no
// subtasks, so titles align), completion check, in-place title, list badge, workspace tag and
// badge line, and the actions menu. Pressing the row elsewhere opens the task. Rows are memoised
// on values that stay identical while their task is unchanged, so an edit redraws one row.

import type { DraggableAttributes, DraggableSyntheticListeners } from "@dnd-kit/core";
import { Briefcase, GripVertical } from "lucide-react";
import { memo } from "react";
import { resourceUrl, type Task, type Workspace } from "../../protocol";
import { Check, TaskBadges } from "../../tasks";
import { Icon, Tooltip, cx } from "../../ui";
import { InlineTaskTitle } from "../rows/InlineTaskTitle";
import { RowMenu } from "../rows/RowMenu";
import { SubtaskDisclosure } from "../rows/SubtaskDisclosure";
import { useTaskRow } from "../rows/useTaskRow";

/** The drag handle a draggable or reorderable row shows. */
export interface RowGrip {
  setRef: (element: HTMLElement | null) => void;
  listeners: DraggableSyntheticListeners;
  attributes: DraggableAttributes;
  /** Accessible name, e.g. "Drag Pay rent to reorder". */
  label: string;
  tooltip: string;
}

export type RowWorkspace = Pick<Workspace, "id" | "name" | "iconUrl">;

export interface FlatTaskRowProps {
  task: Task;
  expanded: boolean;
  /** The list badge's text; null shows none. */
  listName: string | null;
  /** The workspace tag; null shows none. */
  workspace: RowWorkspace | null;
  hideDue: boolean;
  /** The task is open in the editor. */
  active: boolean;
  narrow: boolean;
  grip: RowGrip | null;
  /** The row is being dragged (its slot stays, dimmed). */
  lifted?: boolean;
}

function Grip({ grip }: { grip: RowGrip }) {
  return (
    <Tooltip content={grip.tooltip} describe={false}>
      <button
        type="button"
        ref={grip.setRef}
        className="fl-grip"
        {...grip.attributes}
        {...grip.listeners}
        aria-label={grip.label}
      >
        <Icon icon={GripVertical} size={14} />
      </button>
    </Tooltip>
  );
}

function WorkspaceTag({ workspace }: { workspace: RowWorkspace }) {
  const hint = `Workspace: ${workspace.name}`;
  return (
    <Tooltip content={hint} describe={false}>
      <span className="fl-workspace" role="img" aria-label={hint} tabIndex={-1}>
        {workspace.iconUrl ? (
          <img src={resourceUrl(workspace.iconUrl)} alt="" width={14} height={14} />
        ) : (
          <Icon icon={Briefcase} size={12} />
        )}
      </span>
    </Tooltip>
  );
}

export const FlatTaskRow = memo(function FlatTaskRow({
  task,
  expanded,
  listName,
  workspace,
  hideDue,
  active,
  narrow,
  grip,
  lifted = false,
}: FlatTaskRowProps) {
  const { actions, done, toggleDone, menu, handlers } = useTaskRow(task);

  return (
    <div
      className={cx(
        "fl-row",
        active && "fl-row--active",
        done && "fl-row--done",
        lifted && "fl-row--lifted",
      )}
      data-task-id={task.id}
      {...handlers}
    >
      {grip && <Grip grip={grip} />}
      <SubtaskDisclosure
        className="fl-row__disclosure"
        shown={(task.subtaskCount ?? 0) > 0}
        expanded={expanded}
        title={task.title}
        onToggle={() => actions.toggleExpanded(task.id)}
      />
      <Check done={done} onToggle={toggleDone} className="fl-row__check" />
      <div className="fl-row__main">
        <div className="fl-row__line">
          <InlineTaskTitle
            taskId={task.id}
            title={task.title}
            done={done}
            narrow={narrow}
            onOpen={actions.openTask}
          />
          {listName && (
            <Tooltip content={`In ${listName}`} describe={false}>
              <span className="lv-list-badge" tabIndex={-1}>
                {listName}
              </span>
            </Tooltip>
          )}
          {workspace && <WorkspaceTag workspace={workspace} />}
        </div>
        <div className="fl-row__meta">
          <TaskBadges task={task} showSubtasks showTime hideDue={hideDue} />
        </div>
      </div>
      <RowMenu task={task} done={done} handle={menu} />
    </div>
  );
});
