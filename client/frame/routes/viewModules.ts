// One lazily loaded module per routed view, each in its feature's folder. The loads are
// registered with the data layer's module registry, so idle prewarming and the route share one
// memoised load. A feature that is not built yet ships a placeholder module showing the busy
// placeholder, so its route never breaks.

import { lazy, type ComponentType, type LazyExoticComponent } from "react";
import { loadLazyModule, registerLazyModule, type LazyModuleName } from "../../data";
import type { RoutedView } from "./routeTable";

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

function load(view: RoutedView): Promise<ViewModule> {
  const shared = PREWARMED.includes(view)
    ? loadLazyModule<ViewModule>(view as LazyModuleName)
    : undefined;
  return shared ?? LOADERS[view]();
}

export const VIEW_COMPONENTS = Object.fromEntries(
  (Object.keys(LOADERS) as RoutedView[]).map((view) => [view, lazy(() => load(view))]),
) as Record<RoutedView, LazyExoticComponent<ComponentType>>;

/** The task editor panel and the new-task pane, built when first needed. */
export const TaskEditorPanel = lazy(() => import("../../editor/TaskEditorPanel"));
export const NewTaskPane = lazy(() => import("../../editor/NewTaskPane"));
registerLazyModule("editor", () => import("../../editor/TaskEditorPanel"));
