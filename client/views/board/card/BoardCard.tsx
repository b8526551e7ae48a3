// One card: the completion check, the title (opens the editor; the estimate in front of it), the
// actions menu, the uploading line, a description snippet (normal density), the badge line and
// the assignee control, and the card's list when the board spans several lists. The body is
// memoised on values that stay identical while the task is unchanged, so a drag or an edit of
// another card never redraws it.

import { Folder, ImageUp } from "lucide-react";
import { memo } from "react";
import { useImageUploading } from "../../../data/optimistic";
import { TASK_TITLE_ATTR } from "../../../services/editorController";
import type { Task } from "../../../protocol";
import { Check, TaskBadges, TimePrefix } from "../../../tasks";
import { Icon, cx } from "../../../ui";
import { RowMenu } from "../../../viewKit/rows/RowMenu";
import { useTaskRow } from "../../../viewKit/rows/useTaskRow";
import { boardExtensions } from "../boardExtensions";
import { descriptionSnippet } from "../model/snippet";

export interface CardBodyProps {
  task: Task;
  /** The card's list, when the board spans several lists. */
  listName: string | null;
  compact: boolean;
}

/** The badge line shows when the task has any of these. */
export function hasFootBadges(task: Task): boolean {
  return (
    task.isNextAction ||
    (task.priority ?? 0) > 0 ||
    (task.contextTags?.length ?? 0) > 0 ||
    !!task.dueAt ||
    (task.subtaskCount ?? 0) > 0
  );
}

export const CardBody = memo(function CardBody({ task, listName, compact }: CardBodyProps) {
  const { actions, done, toggleDone, menu, handlers } = useTaskRow(task);
  const uploading = useImageUploading(task.id);
  const snippet = compact ? "" : descriptionSnippet(task.description);
  const { CardAssignee } = boardExtensions();

  return (
    <div className={cx("bd-card__body", done && "bd-card__body--done")} {...handlers}>
      <div className="bd-card__top">
        <Check done={done} onToggle={toggleDone} className="bd-card__check" />
        <button
          type="button"
          className="bd-card__title"
          {...{ [TASK_TITLE_ATTR]: task.id }}
          onClick={() => actions.openTask(task.id)}
        >
          <TimePrefix task={task} />
          <span className="bd-card__title-text">{task.title}</span>
        </button>
        <RowMenu task={task} done={done} handle={menu} />
      </div>
      {uploading && (
        <div className="bd-card__uploading">
          <Icon icon={ImageUp} size={12} />
          Uploading image…
        </div>
      )}
      {snippet && <p className="bd-card__snippet">{snippet}</p>}
      {(hasFootBadges(task) || CardAssignee) && (
        <div className="bd-card__foot">
          {hasFootBadges(task) && <TaskBadges task={task} showSubtasks />}
          {CardAssignee && <CardAssignee task={task} />}
        </div>
      )}
      {listName && (
        <div className="bd-card__list">
          <Icon icon={Folder} size={12} />
          <span>{listName}</span>
        </div>
      )}
    </div>
  );
});

/** The copy of a card that follows the pointer while it is dragged. */
export function CardPreview({ task, compact }: { task: Task; compact: boolean }) {
  return (
    <div
      className={cx("bd-card", "bd-card--preview", compact && "bd-card--compact")}
      aria-hidden="true"
    >
      <div className="bd-card__body">
        <div className="bd-card__top">
          <Check
            done={task.completedAt !== null}
            onToggle={() => {}}
            disabled
            className="bd-card__check"
          />
          <span className="bd-card__title">
            <TimePrefix task={task} />
            <span className="bd-card__title-text">{task.title}</span>
          </span>
        </div>
        {hasFootBadges(task) && (
          <div className="bd-card__foot">
            <TaskBadges task={task} showSubtasks />
          </div>
        )}
      </div>
    </div>
  );
}
