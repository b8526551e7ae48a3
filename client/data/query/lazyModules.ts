// The registry of lazily loaded modules: each content view, the task editor and the assistant
// bubble register how to load their code; loading is memoised, so every request after the first
// gets the first load. A module nobody registered (a view that does not exist yet) simply has no
// load. A failed load is forgotten, so the next request tries again.

/** The content views that can be loaded (and prewarmed) on their own. */
export const VIEW_KEYS = [
  "dashboard",
  "list",
  "board",
  "gantt",
  "calendar",
  "notes",
  "goals",
  "focus",
  "organize",
  "time",
  "filter",
] as const;
export type ViewKey = (typeof VIEW_KEYS)[number];

/** The task editor panel, loaded on hover of a task row. */
export const EDITOR_MODULE = "editor";
/** The assistant's floating bubble. */
export const ASSISTANT_BUBBLE_MODULE = "TuvoBubble";

export type LazyModuleName = ViewKey | typeof EDITOR_MODULE | typeof ASSISTANT_BUBBLE_MODULE;

type Loader = () => Promise<unknown>;

const loaders = new Map<string, Loader>();
const loads = new Map<string, Promise<unknown>>();

/** Registers how to load a module (a later registration replaces an earlier one). */
export function registerLazyModule(name: LazyModuleName, loader: Loader): void {
  loaders.set(name, loader);
  loads.delete(name);
}

/** Loads a registered module once; undefined when nothing is registered under the name. */
export function loadLazyModule<T = unknown>(name: LazyModuleName): Promise<T> | undefined {
  const started = loads.get(name);
  if (started) return started as Promise<T>;
  const loader = loaders.get(name);
  if (!loader) return undefined;
  let load: Promise<unknown>;
  try {
    load = Promise.resolve(loader());
  } catch (error) {
    load = Promise.reject(error);
  }
  const memo = load.catch((error: unknown) => {
    if (loads.get(name) === memo) loads.delete(name);
    throw error;
  });
  loads.set(name, memo);
  return memo as Promise<T>;
}

/** Loads a module and ignores failure (prewarming, hover): the view then loads when opened. */
export function warmLazyModule(name: LazyModuleName): void {
  loadLazyModule(name)?.catch(() => {});
}

/** For tests: forgets every registration and load. */
export function resetLazyModules(): void {
  loaders.clear();
  loads.clear();
}
