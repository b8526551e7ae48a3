// The fields menu of the list toolbar: which inline columns show and in which order, the caller's
// extra switches, and a legend of the priority flags and label colours.

import { ChevronLeft, ChevronRight, Columns3 } from "lucide-react";
import { useRef, useState, type ReactNode } from "react";
import type { ViewFieldKey } from "../../../protocol";
import { LabelPill, PRIORITY_LEVELS, PriorityFlag, priorityMeta } from "../../../tasks";
import { Button, IconButton, Popover, Switch, Tooltip } from "../../../ui";
import { FIELD_LABELS, fieldsTriggerText } from "../model/fieldColumns";
import { moveField, type ShownFields } from "../../../viewKit/modes/viewState";

export interface FieldsMenuProps {
  fields: ShownFields;
  order: readonly ViewFieldKey[];
  onToggle: (key: ViewFieldKey, shown: boolean) => void;
  onReorder: (order: ViewFieldKey[]) => void;
  /** Switches after the fields (the list view adds "Show hidden tasks"). */
  extra?: ReactNode;
  compact?: boolean;
}

export function FieldsMenu({
  fields,
  order,
  onToggle,
  onReorder,
  extra,
  compact,
}: FieldsMenuProps) {
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLButtonElement>(null);
  const text = fieldsTriggerText(fields);

  return (
    <>
      <Tooltip content="Choose which fields are shown on each task">
        <Button
          ref={anchor}
          variant="ghost"
          size="sm"
          icon={Columns3}
          aria-haspopup="dialog"
          aria-expanded={open}
          aria-label={compact ? text : undefined}
          onClick={() => setOpen((now) => !now)}
        >
          {compact ? undefined : text}
        </Button>
      </Tooltip>
      <Popover
        open={open}
        onClose={() => setOpen(false)}
        anchorRef={anchor}
        placement="bottom-end"
        aria-label="Fields"
        className="lv-fields"
      >
        <ul className="lv-fields__list">
          {order.map((key, index) => (
            <li key={key} className="lv-fields__row">
              <Switch
                size="sm"
                label={FIELD_LABELS[key]}
                checked={fields[key]}
                onChange={(shown) => onToggle(key, shown)}
              />
              <IconButton
                label="Move column left"
                icon={ChevronLeft}
                size="sm"
                disabled={index === 0}
                onClick={() => onReorder(moveField(order, key, -1))}
              />
              <IconButton
                label="Move column right"
                icon={ChevronRight}
                size="sm"
                disabled={index === order.length - 1}
                onClick={() => onReorder(moveField(order, key, 1))}
              />
            </li>
          ))}
        </ul>
        {extra && (
          <>
            <div className="ui-divider" role="separator" />
            <div className="lv-fields__extra">{extra}</div>
          </>
        )}
        <div className="ui-divider" role="separator" />
        <dl className="lv-fields__legend">
          <dt>Priority</dt>
          <dd>
            <span className="lv-fields__flags">
              {PRIORITY_LEVELS.map((level) => (
                <span key={level} title={`${priorityMeta(level).label} priority`}>
                  <PriorityFlag level={level} size={12} />
                </span>
              ))}
            </span>
            <span className="lv-fields__note">
              P3 High · P2 Medium · P1 Low — same flag everywhere.
            </span>
          </dd>
          <dt>Labels</dt>
          <dd>
            <span className="lv-fields__flags">
              <LabelPill name="label" />
              <LabelPill name="@context" />
            </span>
            <span className="lv-fields__note">Each label keeps its own colour in every view.</span>
          </dd>
        </dl>
      </Popover>
    </>
  );
}
