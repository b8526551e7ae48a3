// A column's head: collapse, the colour dot, the label, the count (amber over the focus limit)
// and, on an editable column, "Edit column". The collapsed form is a slim vertical rail.

import { ChevronsLeftRight, ChevronsRightLeft, Pencil } from "lucide-react";
import { IconButton, Tooltip, cx } from "../../../ui";
import { wipWarning } from "../model/columnCards";

export interface ColumnHeadProps {
  label: string;
  count: number;
  colour: string;
  isCompleted: boolean;
  onCollapse: () => void;
  /** Present on an editable column. */
  onEdit?: () => void;
}

function Count({ count, isCompleted }: { count: number; isCompleted: boolean }) {
  const warning = wipWarning(count, isCompleted);
  const badge = (
    <span className={cx("bd-count", warning && "bd-count--over")} tabIndex={warning ? 0 : -1}>
      {count}
    </span>
  );
  return warning ? <Tooltip content={warning}>{badge}</Tooltip> : badge;
}

export function ColumnHeader({
  label,
  count,
  colour,
  isCompleted,
  onCollapse,
  onEdit,
}: ColumnHeadProps) {
  return (
    <div className="bd-column__head">
      <IconButton
        label="Collapse column"
        icon={ChevronsRightLeft}
        size="sm"
        className="bd-column__collapse"
        onClick={onCollapse}
      />
      <span className="bd-dot" style={{ background: colour }} aria-hidden="true" />
      <h3 className="bd-column__label">{label}</h3>
      <Count count={count} isCompleted={isCompleted} />
      {onEdit && (
        <IconButton
          label="Edit column"
          icon={Pencil}
          size="sm"
          className="bd-column__edit"
          onClick={onEdit}
        />
      )}
    </div>
  );
}

export function CollapsedRail({
  label,
  count,
  colour,
  isCompleted,
  onExpand,
}: Omit<ColumnHeadProps, "onCollapse" | "onEdit"> & { onExpand: () => void }) {
  return (
    <div className="bd-rail">
      <IconButton label="Expand column" icon={ChevronsLeftRight} size="sm" onClick={onExpand} />
      <span className="bd-dot" style={{ background: colour }} aria-hidden="true" />
      <span className="bd-rail__label">{label}</span>
      <Count count={count} isCompleted={isCompleted} />
    </div>
  );
}
