import { Flag } from "lucide-react";
import { Icon, Tooltip } from "../ui";
import { priorityMeta, priorityScaleLabel } from "./priority";
import "./taskColors.css";

export interface PriorityFlagProps {
  level: unknown;
  size?: number;
}

/** The priority's flag in its colour; nothing at level 0 (or for a value off the scale). */
export function PriorityFlag({ level, size = 14 }: PriorityFlagProps) {
  const meta = priorityMeta(level);
  if (meta.level === 0) return null;
  const name = priorityScaleLabel(meta.level);
  return (
    <Tooltip content={name} describe={false}>
      <span
        className={`tuvo-priority-flag tuvo-priority-flag--${meta.role}`}
        role="img"
        aria-label={name}
        data-priority={meta.level}
      >
        <Icon icon={Flag} size={size} fill="currentColor" />
      </span>
    </Tooltip>
  );
}
