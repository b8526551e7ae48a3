// One key result: its mark (a check once completed), title, status and measure, the owner's edit
// and remove; its progress bar, percent and 30-day sparkline; the tasks it tracks.

import { CheckCircle2, Pencil, Target, Trash2 } from "lucide-react";
import type { Goal, KeyResult } from "../../protocol";
import { confirm } from "../../services/dialogs";
import { Icon, IconButton, Tooltip } from "../../ui";
import { Sparkline } from "../../ui/charts";
import { STATUS_COLOR, keyResultStatus } from "../model/health";
import type { TrackedRow } from "../model/trackedTasks";
import { trendText } from "../model/trend";
import { Confetti } from "./Confetti";
import { KeyResultMeasure } from "./KeyResultMeasure";
import { ProgressBar } from "./ProgressBar";
import { StatusPill } from "./StatusPill";
import { TrackedTasks } from "./TrackedTasks";

export interface KeyResultRowProps {
  kr: KeyResult;
  goal: Goal;
  now: number;
  trend: number[];
  tracked: { rows: TrackedRow[]; more: number };
  celebrating: boolean;
  onEdit: () => void;
  onRemove: () => void;
  onValue: (value: number) => void;
}

export function KeyResultRow({
  kr,
  goal,
  now,
  trend,
  tracked,
  celebrating,
  onEdit,
  onRemove,
  onValue,
}: KeyResultRowProps) {
  const status = keyResultStatus(kr, goal, now);
  const color = STATUS_COLOR[status];
  const owner = goal.access === "owner";
  const remove = async () => {
    const yes = await confirm({
      title: "Remove?",
      message: `Remove “${kr.title}”?`,
      confirmLabel: "Remove",
      danger: true,
    });
    if (yes) onRemove();
  };
  return (
    <li className="gl-kr" data-kr={kr.id} data-status={status}>
      <div className="gl-kr__head">
        <span className="gl-kr__mark" style={{ color }}>
          <Icon icon={status === "completed" ? CheckCircle2 : Target} size={18} />
          {celebrating && <Confetti />}
        </span>
        <span className="gl-kr__title">{kr.title}</span>
        <StatusPill status={status} />
        <KeyResultMeasure kr={kr} editable={owner} onValue={onValue} />
        {owner && (
          <span className="gl-kr__actions">
            <IconButton label="Edit" icon={Pencil} size="sm" onClick={onEdit} />
            <IconButton label="Remove" icon={Trash2} size="sm" onClick={() => void remove()} />
          </span>
        )}
      </div>
      <div className="gl-kr__progress">
        <ProgressBar value={kr.progress} min={2} color={color} label={`${kr.title} progress`} />
        <span className="gl-kr__percent">{kr.progress}%</span>
        <Tooltip content={trendText(trend)}>
          <span className="gl-kr__trend" tabIndex={0}>
            <Sparkline points={trend} color={color} label={trendText(trend)} />
          </span>
        </Tooltip>
      </div>
      <TrackedTasks rows={tracked.rows} more={tracked.more} now={now} />
    </li>
  );
}
