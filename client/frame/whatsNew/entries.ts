// The release notes shipped with this release, newest first. Ids are stable and never reused:
// the seen marker names the newest entry a person has seen.

export interface WhatsNewEntry {
  id: string;
  /** ISO-8601 with an offset. */
  releasedAt: string;
  /** A glyph name (see WhatsNewPanel). */
  icon: string;
  title: string;
  body: string;
}

export const WHATS_NEW: readonly WhatsNewEntry[] = [
  {
    id: "2026-07-nested-note-folders",
    releasedAt: "2026-07-04T17:11:00+02:00",
    icon: "folder-tree",
    title: "Nested note folders",
    body: "Folders in your notes can now hold folders of their own. Drag one folder onto another to nest it, and collapse the ones you are not using.",
  },
  {
    id: "2026-06-daily-rituals",
    releasedAt: "2026-06-18T09:00:00+02:00",
    icon: "sun",
    title: "Plan my day and shut down",
    body: "Start the day with a time-blocked plan of what is overdue, due and flagged, and close it with a short review, a journal line and a hand-off for tomorrow. Both live on the calendar page.",
  },
  {
    id: "2026-06-overdue-review",
    releasedAt: "2026-06-02T09:30:00+02:00",
    icon: "alarm-clock",
    title: "Review what's overdue",
    body: "Once a day the dashboard asks what to do with overdue tasks: move them to today, pick a new date or clear the deadline — one by one or all at once.",
  },
  {
    id: "2026-05-organize",
    releasedAt: "2026-05-20T10:00:00+02:00",
    icon: "sparkles",
    title: "Organize suggestions",
    body: "Tuvo looks at the tasks you already have and proposes tidy-ups: tag calls and errands with a context, or file loose tasks that belong together into a list of their own.",
  },
  {
    id: "2026-05-focus-timer",
    releasedAt: "2026-05-06T10:00:00+02:00",
    icon: "timer",
    title: "Focus timer and time tracking",
    body: "Start a focus session from any task, pause and resume it, and see on the Time page how your estimates compare with the time things really take.",
  },
  {
    id: "2026-04-calendar-feed",
    releasedAt: "2026-04-15T10:00:00+02:00",
    icon: "calendar",
    title: "Your calendar beside your tasks",
    body: "Add the address of a published calendar and its events show next to your scheduled tasks in the day, week and month views, with the free slots in between.",
  },
  {
    id: "2026-03-dashboard",
    releasedAt: "2026-03-25T10:00:00+01:00",
    icon: "layout-dashboard",
    title: "A dashboard for your day",
    body: "See what is due today, overdue and flagged at a glance, drag overdue tasks onto Today, and follow your progress per list and over the last fourteen days.",
  },
];
