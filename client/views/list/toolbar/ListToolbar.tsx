// The List mode's toolbar. Wide: scope, "Show completed", group-by, sort, the fields menu (with
// "Show hidden tasks") and "Save view". Narrow: the filter controls go to the frame's filters slot
// (behind a "Filters" button) and "Save view" to its view-actions slot.

import { CircleCheckBig, Save, SlidersHorizontal } from "lucide-react";
import { useRef, useState, type ReactNode } from "react";
import type { ViewFieldKey } from "../../../protocol";
import { Button, IconButton, Popover, Switch, Tooltip } from "../../../ui";
import { useListPage } from "../state/listPageModel";
import { useSlotBridge } from "../state/slotBridge";
import { FieldsMenu } from "./FieldsMenu";
import { GroupBySelect, ScopeSelect, SortSelect } from "./pickers";

export const SAVE_VIEW_HOVER =
  "Save this sort order and filters as the default everyone sees for this list";

function FilterControls({ compact }: { compact: boolean }) {
  const page = useListPage();
  const { settings, scope, isFolder } = page;
  const toggleField = (key: ViewFieldKey, shown: boolean): void =>
    page.setFields({ ...settings.fields, [key]: shown }, settings.fieldOrder);
  return (
    <>
      <ScopeSelect
        value={scope}
        onChange={page.setScope}
        folder={isFolder}
        caption="Scope"
        compact={compact}
      />
      <Button
        variant="ghost"
        size="sm"
        icon={CircleCheckBig}
        aria-pressed={settings.completed}
        className="lv-toggle"
        onClick={() => page.setCompleted(!settings.completed)}
      >
        Show completed
      </Button>
      <GroupBySelect value={settings.groupBy} onChange={page.setGroupBy} compact={compact} />
      <SortSelect value={settings.sort} onChange={page.setSort} compact={compact} />
      <FieldsMenu
        fields={settings.fields}
        order={settings.fieldOrder}
        onToggle={toggleField}
        onReorder={(order) => page.setFields(settings.fields, order)}
        compact={compact}
        extra={
          <Switch
            size="sm"
            label="Show hidden tasks"
            checked={settings.hidden}
            onChange={page.setHidden}
          />
        }
      />
    </>
  );
}

/** The "Filters" button of the narrow top bar, opening the page's filter controls. */
export function NarrowFilters({ children }: { children: ReactNode }) {
  const [open, setOpen] = useState(false);
  const anchor = useRef<HTMLButtonElement>(null);
  return (
    <>
      <IconButton
        ref={anchor}
        label="Filters"
        icon={SlidersHorizontal}
        aria-expanded={open}
        onClick={() => setOpen((now) => !now)}
      />
      <Popover
        open={open}
        onClose={() => setOpen(false)}
        anchorRef={anchor}
        placement="bottom-end"
        aria-label="Filters"
        className="lv-filters-popover"
      >
        <div className="lv-filters-popover__title">Filters</div>
        <div className="lv-filters-popover__controls">{children}</div>
      </Popover>
    </>
  );
}

function SaveViewButton({ compact }: { compact: boolean }) {
  const page = useListPage();
  if (!page.canSaveView) return null;
  if (compact) {
    return (
      <IconButton
        label="Save view"
        icon={Save}
        onClick={page.saveView}
        disabled={page.savingView}
      />
    );
  }
  return (
    <Tooltip content={SAVE_VIEW_HOVER}>
      <Button
        variant="ghost"
        size="sm"
        icon={Save}
        onClick={page.saveView}
        loading={page.savingView}
      >
        Save view
      </Button>
    </Tooltip>
  );
}

export function ListToolbar({ narrow }: { narrow: boolean }) {
  useSlotBridge(
    narrow,
    <NarrowFilters>
      <FilterControls compact={false} />
    </NarrowFilters>,
    <SaveViewButton compact />,
  );

  if (narrow) return null;
  return (
    <div className="lv-toolbar" role="toolbar" aria-label="List controls">
      <FilterControls compact={false} />
      <span className="lv-toolbar__spacer" />
      <SaveViewButton compact={false} />
    </div>
  );
}
