import { ArrowUpDown } from "lucide-react";
import { Button, Menu, choiceItems } from "../../ui";
import { SORT_MENU_LABEL, SORT_OPTIONS, sortModeLabel, type SortMode } from "./sortModes";

export interface SortMenuProps {
  value: SortMode;
  onChange: (mode: SortMode) => void;
  /** Show only the icon (narrow toolbars); the current mode stays in the tooltip. */
  compact?: boolean;
}

/** The sort menu: every mode in menu order, the current one ticked. */
export function SortMenu({ value, onChange, compact = false }: SortMenuProps) {
  return (
    <Menu
      label={SORT_MENU_LABEL}
      placement="bottom-end"
      items={choiceItems(SORT_OPTIONS, value, onChange)}
      trigger={(props) => (
        <Button
          {...props}
          variant="ghost"
          size="sm"
          icon={ArrowUpDown}
          aria-label={SORT_MENU_LABEL}
          title={sortModeLabel(value)}
        >
          {compact ? undefined : sortModeLabel(value)}
        </Button>
      )}
    />
  );
}
