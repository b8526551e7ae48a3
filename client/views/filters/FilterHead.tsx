// A filter's head: icon and title; at the right the "Focus" button (Today and Flagged, while
// focus mode is off), the sort menu and the count of tasks shown. In the narrow layout the title
// lives in the top bar and the sort menu behind its "Filters" button.

import { Focus } from "lucide-react";
import { useEffect } from "react";
import { useFiltersSlot, usePageTitleSlot } from "../../services/slots";
import { useFocusMode } from "../../services/focusMode";
import { SortMenu, type SortMode } from "../../tasks";
import { Button, Icon, Tooltip } from "../../ui";
import { FiltersButton } from "../../viewKit/FiltersButton";
import { offersFocus, taskCountText, type FilterDef } from "./filterDefs";

export const FOCUS_HINT = "Focus mode — hide everything but today";

export interface FilterHeadProps {
  name: string;
  def: FilterDef;
  sort: SortMode;
  onSort: (mode: SortMode) => void;
  /** The number of tasks shown; null while loading. */
  count: number | null;
  narrow: boolean;
}

/** Fills the frame's title slot and, when narrow, its filters slot. */
function useHeadSlots(
  def: FilterDef,
  sort: SortMode,
  onSort: (mode: SortMode) => void,
  narrow: boolean,
) {
  const { set: setTitle } = usePageTitleSlot();
  const { set: setFilters } = useFiltersSlot();

  useEffect(() => {
    setTitle(
      <span className="fp-title-slot">
        <Icon icon={def.icon} size={16} />
        <span>{def.title}</span>
      </span>,
    );
  }, [setTitle, def]);
  useEffect(() => () => setTitle(null), [setTitle]);

  useEffect(() => {
    setFilters(
      narrow ? (
        <FiltersButton>
          <SortMenu value={sort} onChange={onSort} />
        </FiltersButton>
      ) : null,
    );
  }, [setFilters, narrow, sort, onSort]);
  useEffect(() => () => setFilters(null), [setFilters]);
}

export function FilterHead({ name, def, sort, onSort, count, narrow }: FilterHeadProps) {
  const focus = useFocusMode();
  useHeadSlots(def, sort, onSort, narrow);

  return (
    <header className="fp-head">
      <div className="fp-head__title">
        <span className="fp-head__icon">
          <Icon icon={def.icon} size={18} />
        </span>
        <h1 className="fp-head__name">{def.title}</h1>
      </div>
      <div className="fp-head__actions">
        {offersFocus(name) && !focus.active && (
          <Tooltip content={FOCUS_HINT} describe={false}>
            <Button
              variant="ghost"
              size="sm"
              icon={Focus}
              aria-label="Enter focus mode"
              onClick={() => focus.set(true)}
            >
              Focus
            </Button>
          </Tooltip>
        )}
        {!narrow && <SortMenu value={sort} onChange={onSort} />}
        {count !== null && <span className="fp-head__count">{taskCountText(count)}</span>}
      </div>
    </header>
  );
}
