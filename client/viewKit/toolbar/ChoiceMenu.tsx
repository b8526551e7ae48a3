// A compact one-of-several picker for toolbars: a ghost button showing the current choice that
// opens a menu with every option, the current one ticked.

import { ChevronDown, type LucideIcon } from "lucide-react";
import { Button, Menu, choiceItems, type MenuChoice } from "../../ui";
import "./choiceMenu.css";

export type Choice<T extends string> = MenuChoice<T>;

export interface ChoiceMenuProps<T extends string> {
  /** Accessible name of the button and the menu. */
  label: string;
  options: readonly Choice<T>[];
  value: T;
  onChange: (value: T) => void;
  icon?: LucideIcon;
  /** Text before the current choice, e.g. "Group:". */
  caption?: string;
  /** Only the icon (the choice stays in the tooltip). */
  compact?: boolean;
  disabled?: boolean;
  className?: string;
}

export function ChoiceMenu<T extends string>({
  label,
  options,
  value,
  onChange,
  icon,
  caption,
  compact = false,
  disabled = false,
  className,
}: ChoiceMenuProps<T>) {
  const current = options.find((option) => option.value === value);
  const text = current?.label.trim() ?? "";
  return (
    <Menu
      label={label}
      placement="bottom-start"
      items={choiceItems(options, value, onChange)}
      trigger={(props) => (
        <Button
          {...props}
          variant="ghost"
          size="sm"
          icon={icon}
          iconEnd={compact ? undefined : ChevronDown}
          aria-label={label}
          title={compact ? `${label}: ${text}` : undefined}
          disabled={disabled}
          className={className}
        >
          {compact ? undefined : (
            <>
              {caption && <span className="lv-choice__caption">{caption}</span>}
              <span className="lv-choice__value">{text}</span>
            </>
          )}
        </Button>
      )}
    />
  );
}
