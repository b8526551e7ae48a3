// The dashboard's pure rules: the most-used lists, the day streak, the getting-started steps,
// the capped height of a widget body, progress per list and the weekday letters of the charts.

import type { ListNode, TrendDay } from "../../protocol";
import type { ListUsage } from "../../viewKit/model/listUsage";

export const MOST_USED_LIMIT = 8;
export const WIDE_GRID_FROM = 1081;
/** At this width and below, widget bodies are not capped. */
export const NARROW_MAX = 768;

/** Lists in the tree (nested ones too), most visited first, ties most recent first. */
export function mostUsedLists(
  usage: Readonly<Record<string, ListUsage>>,
  tree: readonly ListNode[] | null | undefined,
  limit = MOST_USED_LIMIT,
): ListNode[] {
  const byId = new Map<string, ListNode>();
  const walk = (nodes: readonly ListNode[]): void => {
    for (const node of nodes) {
      byId.set(node.id, node);
      walk(node.children ?? []);
    }
  };
  walk(tree ?? []);
  return Object.entries(usage)
    .map(([id, use]) => ({ list: byId.get(id), use }))
    .filter((e): e is { list: ListNode; use: ListUsage } => !!e.list && !e.list.isFolder)
    .sort((a, b) => b.use.count - a.use.count || b.use.last - a.use.last)
    .slice(0, limit)
    .map((e) => e.list);
}

/**
 * Days in a row with a completion, counted back from yesterday — and from today when today has
 * one: a quiet today keeps yesterday's streak but does not add to it.
 */
export function computeStreak(trend: readonly TrendDay[]): number {
  let streak = 0;
  for (let i = trend.length - 1; i >= 0; i--) {
    if (trend[i].completed > 0) streak++;
    else if (i !== trend.length - 1) break;
  }
  return streak;
}

export type StepKey = "list" | "task" | "focus" | "calendar" | "install";

export interface ActivationStep {
  key: StepKey;
  label: string;
  hint: string;
  done: boolean;
  /** Where an open step leads; none for steps done in place. */
  link: string | null;
}

export interface ActivationFacts {
  lists: readonly ListNode[] | null | undefined;
  openTotal: number;
  completedTotal: number;
  focusTried: boolean;
  calendarAccounts: number;
  installed: boolean;
}

function hasList(nodes: readonly ListNode[]): boolean {
  return nodes.some((n) => !n.isFolder || hasList(n.children ?? []));
}

export function activationSteps(facts: ActivationFacts): ActivationStep[] {
  return [
    {
      key: "list",
      label: "Create a list",
      hint: "Group related tasks together.",
      done: hasList(facts.lists ?? []),
      link: null,
    },
    {
      key: "task",
      label: "Add your first task",
      hint: "Capture something you need to do.",
      done: facts.openTotal + facts.completedTotal > 0,
      link: "/filter/today",
    },
    {
      key: "focus",
      label: "Try Focus",
      hint: "Start a focused work session on a task.",
      done: facts.focusTried,
      link: "/filter/next",
    },
    {
      key: "calendar",
      label: "Connect a calendar",
      hint: "See tasks next to your events.",
      done: facts.calendarAccounts >= 1,
      link: "/settings",
    },
    {
      key: "install",
      label: "Install the app",
      hint: "Add Tuvo to your home screen.",
      done: facts.installed,
      link: null,
    },
  ];
}

/**
 * The most a widget body shows before "Show all": a third of what the window has below the
 * dashboard's head and cards (its height less 490 px), between 80 and 200 px; none at 768 px
 * wide or less.
 */
export function widgetCap(windowWidth: number, windowHeight: number): number | null {
  if (windowWidth <= NARROW_MAX) return null;
  return Math.min(200, Math.max(80, (windowHeight - 490) / 3));
}

/** The most an expanded body shows: 60 % of the window height, at most 540 px. */
export function expandedCap(windowHeight: number): number {
  return Math.min(windowHeight * 0.6, 540);
}

/** A body overflows when its content is more than 2 px taller than what shows. */
export function overflows(contentHeight: number, visibleHeight: number): boolean {
  return contentHeight - visibleHeight > 2;
}

/** round(100 × completed / total); 0 for an empty list. */
export function progressPercent(completed: number, total: number): number {
  return total > 0 ? Math.round((100 * completed) / total) : 0;
}

/** The local midnight of a "YYYY-MM-DD" day. */
export function localMidnight(day: string): Date {
  const [y, m, d] = day.split("-").map(Number);
  return new Date(y, (m || 1) - 1, d || 1);
}

/** The narrow weekday letter of a trend day in the user's locale ("M" for a Monday in English). */
export function weekdayLetter(day: string, locale?: string): string {
  return new Intl.DateTimeFormat(locale, { weekday: "narrow" }).format(localMidnight(day));
}
