// The items of a one-of-several menu: every option in order, the current one ticked.

import type { MenuAction } from "./Menu";

export interface MenuChoice<T> {
  value: T;
  label: string;
}

export function choiceItems<T>(
  options: readonly MenuChoice<T>[],
  value: T,
  onChange: (value: T) => void,
): MenuAction[] {
  return options.map((option) => ({
    label: option.label,
    checked: option.value === value,
    onSelect: () => onChange(option.value),
  }));
}
