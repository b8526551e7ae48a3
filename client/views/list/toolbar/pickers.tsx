// The pickers of the list page's controls: sort, group-by, scope, and the Board's grouping and
// density.

import { FolderTree, Group, Layers, Rows3, type LucideIcon } from "lucide-react";
import type { TaskScope } from "../../../protocol";
import { SortMenu, type SortMode } from "../../../tasks";
import type { BoardDensity, BoardGroupMode, GroupByMode } from "../../../viewKit/modes/viewState";
import { ChoiceMenu, type Choice } from "../../../viewKit/toolbar/ChoiceMenu";

export const GROUP_BY_CHOICES: readonly Choice<GroupByMode>[] = [
  { value: "none", label: "No grouping" },
  { value: "status", label: "Status" },
  { value: "date", label: "Date" },
  { value: "priority", label: "Priority" },
];

export const BOARD_GROUP_CHOICES: readonly Choice<BoardGroupMode>[] = [
  { value: "status", label: "Status" },
  { value: "list", label: "List" },
  { value: "status_swimlane", label: "Status + list swimlanes" },
];

export const DENSITY_CHOICES: readonly Choice<BoardDensity>[] = [
  { value: "normal", label: "Normal" },
  { value: "compact", label: "Compact" },
];

export function scopeChoices(folder: boolean): Choice<TaskScope>[] {
  const nested: Choice<TaskScope> = { value: "nested", label: "All nested lists" };
  return folder ? [nested] : [{ value: "list", label: "This list" }, nested];
}

interface PickerProps<T extends string> {
  value: T;
  onChange: (value: T) => void;
  compact?: boolean;
}

/** The sort picker (the sort menu of the task logic). */
export function SortSelect({ value, onChange, compact }: PickerProps<SortMode>) {
  return <SortMenu value={value} onChange={onChange} compact={compact} />;
}

/** A picker with a fixed name, icon and set of options. */
function fixedChoicePicker<T extends string>(
  label: string,
  icon: LucideIcon,
  options: readonly Choice<T>[],
) {
  return function FixedChoicePicker({ value, onChange, compact }: PickerProps<T>) {
    return (
      <ChoiceMenu
        label={label}
        icon={icon}
        options={options}
        value={value}
        onChange={onChange}
        compact={compact}
      />
    );
  };
}

export const GroupBySelect = fixedChoicePicker("Group by", Group, GROUP_BY_CHOICES);

/** The scope picker: "This list" or "All nested lists"; a folder offers only the latter. */
export function ScopeSelect({
  value,
  onChange,
  folder,
  label = "List scope",
  caption,
  compact,
}: PickerProps<TaskScope> & { folder: boolean; label?: string; caption?: string }) {
  return (
    <ChoiceMenu
      label={label}
      caption={caption}
      icon={FolderTree}
      options={scopeChoices(folder)}
      value={folder ? "nested" : value}
      onChange={onChange}
      disabled={folder}
      compact={compact}
    />
  );
}

export const BoardGroupSelect = fixedChoicePicker("Group by", Layers, BOARD_GROUP_CHOICES);

export const DensitySelect = fixedChoicePicker("Density", Rows3, DENSITY_CHOICES);
