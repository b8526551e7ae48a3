// The secondary navigation entries (`MORE`): the sidebar lists them under "More", and the settings
// page offers a show/hide switch for each. Entries of features still to come are marked.

import {
  BookHeart,
  CalendarDays,
  CircleAlert,
  Clock,
  Flag,
  Goal,
  Hourglass,
  Leaf,
  NotebookPen,
  Quote,
  Repeat,
  Search,
  Target,
  Wand2,
  Workflow,
  type LucideIcon,
} from "lucide-react";

export type CountKey = "today" | "overdue" | "nextActions";

export interface NavEntry {
  to: string;
  icon: LucideIcon;
  label: string;
  countKey?: CountKey;
  comingSoon?: boolean;
}

/** Features whose routes show only the "Coming Soon" placeholder. */
export const COMING_SOON_PATHS: ReadonlySet<string> = new Set([
  "/quotes",
  "/routines",
  "/workflows",
  "/habits",
  "/journal",
]);

const soon = (to: string, label: string, icon: LucideIcon): NavEntry => ({
  to,
  label,
  icon,
  comingSoon: COMING_SOON_PATHS.has(to),
});

export const MORE: readonly NavEntry[] = [
  { to: "/focus", icon: Target, label: "Next Actions" },
  { to: "/calendar", icon: CalendarDays, label: "Calendar" },
  { to: "/notes", icon: NotebookPen, label: "Notes" },
  { to: "/organize", icon: Wand2, label: "Organize" },
  { to: "/filter/overdue", icon: CircleAlert, label: "Overdue", countKey: "overdue" },
  { to: "/filter/next", icon: Flag, label: "Flagged", countKey: "nextActions" },
  { to: "/filter/waiting", icon: Hourglass, label: "Waiting" },
  { to: "/search", icon: Search, label: "Search" },
  { to: "/goals", icon: Goal, label: "Goals" },
  { to: "/time", icon: Clock, label: "Time" },
  soon("/quotes", "Quotes", Quote),
  soon("/routines", "Routines", Repeat),
  soon("/workflows", "Workflows", Workflow),
  soon("/habits", "Habits", Leaf),
  soon("/journal", "Journal", BookHeart),
];
