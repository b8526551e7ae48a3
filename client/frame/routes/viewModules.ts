// One lazily loaded module per routed view, each in its feature's folder. The loads are
// registered with the data layer's module registry, so idle prewarming and the route share one
// memoised load.

import { createElement, lazy, useState, type ComponentType } from "react";
import { loadLazyModule, registerLazyModule, type LazyModuleName } from "../../data";
import { matchRoute, type RoutedView } from "./routeTable";

type ViewModule = { default: ComponentType };

const LOADERS: Record<RoutedView, () => Promise<ViewModule>> = {
  dashboard: () => import("../../planning/DashboardPage"),
  list: () => import("../../views/ListPage"),
  focus: () => import("../../planning/FocusPage"),
  organize: () => import("../../planning/OrganizePage"),
  calendar: () => import("../../calendar/CalendarPage"),
  filter: () => import("../../views/FilterPage"),
  search: () => import("../../search/SearchPage"),
  notes: () => import("../../notes/NotesPage"),
  goals: () => import("../../goals/GoalsPage"),
  time: () => import("../../planning/TimePage"),
  notifications: () => import("../../reminders/NotificationsPage"),
  settings: () => import("../../settings/SettingsPage"),
};

/** The routed views the data layer prewarms by name. */
const PREWARMED: readonly RoutedView[] = [
  "dashboard",
  "list",
  "focus",
  "organize",
  "calendar",
  "filter",
  "notes",
  "goals",
  "time",
];

for (const view of PREWARMED) registerLazyModule(view as LazyModuleName, LOADERS[view]);

/** The views whose module has arrived: drawn at once, where a lazy component suspends once. */
const LOADED: Partial<Record<RoutedView, ComponentType>> = {};

function load(view: RoutedView): Promise<ViewModule> {
  const shared = PREWARMED.includes(view)
    ? loadLazyModule<ViewModule>(view as LazyModuleName)
    : undefined;
  return (shared ?? LOADERS[view]()).then((module) => {
    LOADED[view] = module.default;
    return module;
  });
}

/**
 * Starts loading the view a pathname routes to, so its module arrives while the boot is still
 * restoring the cache and asking who is signed in. The route later takes the same load.
 */
export function preloadViewFor(pathname: string): void {
  const view = matchRoute(pathname)?.view;
  if (typeof view !== "string") return;
  // A failed load is reported by the route that renders the view, which loads it again.
  load(view).catch(() => {});
}

/** A routed view: its module's component once loaded, else the lazy one (kept per instance). */
function routedView(view: RoutedView): ComponentType {
  const Lazy = lazy(() => load(view));
  function RoutedViewModule() {
    const [Shown] = useState<ComponentType>(() => LOADED[view] ?? Lazy);
    return createElement(Shown);
  }
  return RoutedViewModule;
}

export const VIEW_COMPONENTS = Object.fromEntries(
  (Object.keys(LOADERS) as RoutedView[]).map((view) => [view, routedView(view)]),
) as Record<RoutedView, ComponentType>;

/** The task editor panel and the new-task pane, built when first needed. */
export const TaskEditorPanel = lazy(() => import("../../editor/TaskEditorPanel"));
export const NewTaskPane = lazy(() => import("../../editor/NewTaskPane"));
registerLazyModule("editor", () => import("../../editor/TaskEditorPanel"));
