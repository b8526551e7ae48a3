// The caret before a row's check that shows or hides its subtasks; its room is kept when there
// are none, so titles align.

import { ChevronRight } from "lucide-react";
import { Icon, cx } from "../../ui";

export interface SubtaskDisclosureProps {
  /** The room's class, e.g. "lv-row__disclosure". */
  className: string;
  /** The task has subtasks (otherwise the room stays empty). */
  shown: boolean;
  expanded: boolean;
  title: string;
  onToggle: () => void;
}

export function SubtaskDisclosure({
  className,
  shown,
  expanded,
  title,
  onToggle,
}: SubtaskDisclosureProps) {
  return (
    <span className={className}>
      {shown && (
        <button
          type="button"
          className={cx("lv-disclosure", expanded && "lv-disclosure--open")}
          aria-expanded={expanded}
          aria-label={`${expanded ? "Collapse" : "Expand"} subtasks of ${title}`}
          onClick={onToggle}
        >
          <Icon icon={ChevronRight} size={14} />
        </button>
      )}
    </span>
  );
}
