// One tracked span in a list of entries: a pencil for minutes logged by hand and a clock for timer
// sessions, the task (when the list spans tasks), the local date of the start, and the duration or
// "running…" while the session is open; optionally a delete button for finished entries.

import { Clock, PencilLine, Trash2 } from "lucide-react";
import type { TimeEntry } from "../../protocol";
import { formatDuration, localDateText } from "../../tasks";
import { Icon, IconButton, Tooltip } from "../../ui";
import "./timeTracking.css";

export interface TimeEntryLineProps {
  entry: TimeEntry;
  /** Show the task's title as a button opening it. */
  onOpenTask?: (taskId: string) => void;
  /** Offer "Delete entry" on finished entries. */
  onDelete?: (entry: TimeEntry) => void;
  deleting?: boolean;
}

export const CAPPED_HINT = "Stopped by itself after 12 hours";

export function TimeEntryLine({ entry, onOpenTask, onDelete, deleting }: TimeEntryLineProps) {
  const manual = entry.source === "manual";
  const running = entry.endedAt === null;
  return (
    <li className="tt-entry" data-entry-id={entry.id} data-source={entry.source}>
      <span className="tt-entry__glyph" role="img" aria-label={manual ? "Logged" : "Timer"}>
        <Icon icon={manual ? PencilLine : Clock} size={14} />
      </span>
      {onOpenTask && (
        <button type="button" className="tt-entry__task" onClick={() => onOpenTask(entry.taskId)}>
          {entry.taskTitle}
        </button>
      )}
      <span className="tt-entry__date">{localDateText(new Date(entry.startedAt), new Date())}</span>
      {entry.capped && (
        <Tooltip content={CAPPED_HINT} describe={false}>
          <span className="tt-entry__capped" tabIndex={0} aria-label={CAPPED_HINT}>
            capped
          </span>
        </Tooltip>
      )}
      <span className="tt-entry__duration">
        {running ? "running…" : formatDuration(entry.seconds)}
      </span>
      {onDelete && !running && (
        <IconButton
          label="Delete entry"
          icon={Trash2}
          size="sm"
          disabled={deleting}
          onClick={() => onDelete(entry)}
        />
      )}
    </li>
  );
}
