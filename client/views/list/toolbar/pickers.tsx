// The pickers of the list page's controls: sort, group-by, scope, and the Board's grouping and
// density.

import { FolderTree, Group, Layers, Rows3 } from "lucide-react";
import type { TaskScope } from "../../../protocol";
import { SortMenu, type SortMode } from "../../../tasks";
import type { BoardDensity, BoardGroupMode, GroupByMode } from "../state/viewState";
import { ChoiceMenu, type Choice } from "./ChoiceMenu";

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

export function GroupBySelect({ value, onChange, compact }: PickerProps<GroupByMode>) {
  return (
    <ChoiceMenu
      label="Group by"
      icon={Group}
      options={GROUP_BY_CHOICES}
      value={value}
      onChange={onChange}
      compact={compact}
    />
  );
}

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

export function BoardGroupSelect({ value, onChange, compact }: PickerProps<BoardGroupMode>) {
  return (
    <ChoiceMenu
      label="Group by"
      icon={Layers}
      options={BOARD_GROUP_CHOICES}
      value={value}
      onChange={onChange}
      compact={compact}
    />
  );
}

export function DensitySelect({ value, onChange, compact }: PickerProps<BoardDensity>) {
  return (
    <ChoiceMenu
      label="Density"
      icon={Rows3}
      options={DENSITY_CHOICES}
      value={value}
      onChange={onChange}
      compact={compact}
    />
  );
}
