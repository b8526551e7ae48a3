// The palette's commands, in registry order: a label, the hint at the right, an icon, the extra
// words it is found by, and what it does.

import {
  Calendar,
  CalendarCheck,
  Clock,
  LayoutDashboard,
  ListChecks,
  NotebookPen,
  Plus,
  Search,
  Settings,
  Shapes,
  Target,
  type LucideIcon,
} from "lucide-react";

export type CommandEffect =
  { kind: "new-task" } | { kind: "go"; path: string } | { kind: "toggle-theme" };

export interface PaletteCommand {
  label: string;
  hint: string;
  /** The icon; the theme command's depends on the theme in effect. */
  icon: LucideIcon | "theme";
  keywords: string;
  effect: CommandEffect;
}

const go = (path: string): CommandEffect => ({ kind: "go", path });

export const COMMANDS: readonly PaletteCommand[] = [
  {
    label: "New task",
    hint: "Compose a task",
    icon: Plus,
    keywords: "create add todo",
    effect: { kind: "new-task" },
  },
  {
    label: "Go to Dashboard",
    hint: "View",
    icon: LayoutDashboard,
    keywords: "home overview",
    effect: go("/dashboard"),
  },
  {
    label: "Go to Today",
    hint: "Smart filter",
    icon: CalendarCheck,
    keywords: "due today",
    effect: go("/filter/today"),
  },
  {
    label: "Go to Focus",
    hint: "View",
    icon: ListChecks,
    keywords: "next actions queue",
    effect: go("/focus"),
  },
  {
    label: "Go to Calendar",
    hint: "View",
    icon: Calendar,
    keywords: "schedule week day",
    effect: go("/calendar"),
  },
  {
    label: "Go to Notes",
    hint: "View",
    icon: NotebookPen,
    keywords: "markdown",
    effect: go("/notes"),
  },
  {
    label: "Go to Goals",
    hint: "View",
    icon: Target,
    keywords: "okr objectives key results",
    effect: go("/goals"),
  },
  {
    label: "Go to Time tracking",
    hint: "View",
    icon: Clock,
    keywords: "timer stats",
    effect: go("/time"),
  },
  {
    label: "Go to Organize",
    hint: "View",
    icon: Shapes,
    keywords: "cleanup structure",
    effect: go("/organize"),
  },
  { label: "Full search", hint: "View", icon: Search, keywords: "find", effect: go("/search") },
  {
    label: "Open Settings",
    hint: "View",
    icon: Settings,
    keywords: "preferences options",
    effect: go("/settings"),
  },
  {
    label: "Toggle light / dark theme",
    hint: "Appearance",
    icon: "theme",
    keywords: "dark mode light appearance colour",
    effect: { kind: "toggle-theme" },
  },
];
