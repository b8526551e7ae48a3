import type { RefObject } from "react";
import { CalendarDays, Clock, List, Tag, X } from "lucide-react";
import type { LucideIcon } from "lucide-react";
import { Icon, IconButton } from "../../ui";
import { labelPillStyle } from "../labelHue";
import { PriorityFlag } from "../PriorityFlag";
import type { QuickChip, QuickChipIcon } from "./parseQuickAdd";
import "./quickadd.css";
import "../taskColors.css";

const ICONS: Readonly<Record<Exclude<QuickChipIcon, "flag">, LucideIcon>> = {
  calendar: CalendarDays,
  list: List,
  tag: Tag,
  clock: Clock,
};

export interface QuickAddChipsProps {
  chips: readonly QuickChip[];
  /** Cut the chip's tokens out of the text (`removeChipFromTitle`). */
  onRemove: (chip: QuickChip) => void;
  /** The composer's input, which keeps the focus. */
  inputRef?: RefObject<HTMLInputElement | HTMLTextAreaElement | null>;
}

/** The recognised tokens above a composer, each removable. */
export function QuickAddChips({ chips, onRemove, inputRef }: QuickAddChipsProps) {
  if (chips.length === 0) return null;
  return (
    <div className="tuvo-quick-chips">
      {chips.map((chip) => {
        const key = `${chip.kind}-${chip.ranges[0][0]}`;
        const name = `Remove ${chip.label}`;
        const isLabel = chip.kind === "label";
        return (
          <span
            key={key}
            className={`tuvo-quick-chip tuvo-quick-chip--${chip.kind}${isLabel ? " tuvo-label-pill" : ""}`}
            style={isLabel ? labelPillStyle(chip.tag ?? chip.label) : undefined}
            data-kind={chip.kind}
          >
            {chip.kind === "priority" ? (
              <PriorityFlag level={chip.priority} size={12} />
            ) : (
              <>
                <Icon icon={ICONS[chip.icon as keyof typeof ICONS]} size={12} />
                <span className="tuvo-quick-chip__label">{chip.label}</span>
              </>
            )}
            <IconButton
              label={name}
              icon={X}
              size="sm"
              className="tuvo-quick-chip__remove"
              // Keep the caret in the composer.
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => {
                onRemove(chip);
                inputRef?.current?.focus();
              }}
            />
          </span>
        );
      })}
    </div>
  );
}
