// The list page's address parameters. Each reads as its default when missing or invalid, and is
// removed from the address when set to its default. Writers take the address as it is at that
// moment, so two changes in a row both stick.

import type { ListViewMode, TaskScope } from "../../../protocol";
import { isSortMode, type SortMode } from "../../../tasks";
import { isListViewMode } from "./viewModes";
import {
  isBoardDensity,
  isBoardGroupMode,
  isGroupByMode,
  type BoardDensity,
  type BoardGroupMode,
  type GroupByMode,
} from "../../../viewKit/modes/viewState";

export interface ListPageParams {
  view: ListViewMode;
  scope: TaskScope;
  sort: SortMode;
  completed: boolean;
  hidden: boolean;
  groupby: GroupByMode;
  group: BoardGroupMode;
  density: BoardDensity;
}

export type ListParamName = keyof ListPageParams;

const isScope = (value: unknown): value is TaskScope => value === "list" || value === "nested";

/** Reads one text parameter: the value when valid, else the default. */
function text<T extends string>(
  params: URLSearchParams,
  name: string,
  valid: (value: unknown) => value is T,
  fallback: T,
): T {
  const value = params.get(name);
  return valid(value) ? value : fallback;
}

/** A boolean parameter is "1" or "0"; anything else reads as the default. */
function flag(params: URLSearchParams, name: string, fallback: boolean): boolean {
  const value = params.get(name);
  if (value === "1") return true;
  if (value === "0") return false;
  return fallback;
}

/** The parameters of an address, over the given defaults. */
export function readListParams(search: string, defaults: ListPageParams): ListPageParams {
  const params = new URLSearchParams(search);
  return {
    view: text(params, "view", isListViewMode, defaults.view),
    scope: text(params, "scope", isScope, defaults.scope),
    sort: text(params, "sort", isSortMode, defaults.sort),
    completed: flag(params, "completed", defaults.completed),
    hidden: flag(params, "hidden", defaults.hidden),
    groupby: text(params, "groupby", isGroupByMode, defaults.groupby),
    group: text(params, "group", isBoardGroupMode, defaults.group),
    density: text(params, "density", isBoardDensity, defaults.density),
  };
}

/** Whether the address names the parameter explicitly (with any value). */
export function hasParam(search: string, name: ListParamName): boolean {
  return new URLSearchParams(search).has(name);
}

function encode(value: string | boolean): string {
  if (typeof value === "boolean") return value ? "1" : "0";
  return value;
}

/**
 * The query string (with "?" when not empty) after setting one parameter: removed when the value
 * equals its default, else set. Every other parameter is kept as it is.
 */
export function withListParam<K extends ListParamName>(
  search: string,
  name: K,
  value: ListPageParams[K],
  fallback: ListPageParams[K],
): string {
  const params = new URLSearchParams(search);
  if (value === fallback) params.delete(name);
  else params.set(name, encode(value));
  const query = params.toString();
  return query ? `?${query}` : "";
}
