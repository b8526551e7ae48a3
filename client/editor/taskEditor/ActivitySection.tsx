// The task's history, read-only: who did what and how long ago (the full time on hover). It is
// refetched with every save (it is in the standard refresh).

import { useQuery } from "@tanstack/react-query";
import {
  CalendarDays,
  Check,
  History,
  Pencil,
  RotateCcw,
  Sparkles,
  type LucideIcon,
} from "lucide-react";
import { queries } from "../../data";
import type { TaskActivity } from "../../protocol";
import { localDateTimeText } from "../../tasks";
import { Badge, Icon } from "../../ui";
import { activityGlyph, activityWhat, activityWho, type ActivityGlyph } from "./activityModel";
import { ageText } from "./commentModel";
import { Section } from "./Section";

export const NO_ACTIVITY = "No activity yet.";
const NONE: TaskActivity[] = [];
const GLYPHS: Record<ActivityGlyph, LucideIcon> = {
  completed: Check,
  reopened: RotateCcw,
  rescheduled: CalendarDays,
  created: Sparkles,
  edited: Pencil,
};

export function ActivitySection({ taskId }: { taskId: string }) {
  const entries = useQuery(queries.taskActivity(taskId)).data ?? NONE;
  const now = new Date();
  return (
    <Section title="Activity" icon={History} count={entries.length}>
      {entries.length === 0 ? (
        <p className="te-empty">{NO_ACTIVITY}</p>
      ) : (
        <ol className="te-activity">
          {entries.map((entry) => {
            const who = activityWho(entry);
            return (
              <li key={entry.id} className="te-activity__entry">
                <Icon icon={GLYPHS[activityGlyph(entry.kind)]} size={14} />
                <span className="te-activity__text">
                  <strong>{who.name}</strong>
                  {who.assistant && <Badge tone="accent">AI</Badge>} {activityWhat(entry)}
                </span>
                <time
                  className="te-activity__age"
                  dateTime={entry.createdAt}
                  title={localDateTimeText(new Date(entry.createdAt))}
                >
                  {ageText(entry.createdAt, now)}
                </time>
              </li>
            );
          })}
        </ol>
      )}
    </Section>
  );
}
