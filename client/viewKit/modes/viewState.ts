// A list's saved view: the personal state (the user's own, per list), the list's shared default
// (its `defaultView`) and the built-in defaults. Every setting resolves on its own: the personal
// value when valid, else the shared default's, else the built-in one.

import type { ListViewState, ViewFieldKey, ViewFields } from "../../protocol";
import { DEFAULT_SORT, isSortMode, type SortMode } from "../../tasks";

export type GroupByMode = "none" | "status" | "date" | "priority";
export const GROUP_BY_MODES: readonly GroupByMode[] = ["none", "status", "date", "priority"];

export type BoardGroupMode = "status" | "list" | "status_swimlane";
export const BOARD_GROUP_MODES: readonly BoardGroupMode[] = ["status", "list", "status_swimlane"];

export type BoardDensity = "normal" | "compact";
export const BOARD_DENSITIES: readonly BoardDensity[] = ["normal", "compact"];

/** The inline field columns in their default order. */
export const FIELD_KEYS: readonly ViewFieldKey[] = ["due", "status", "assignee"];

export type ShownFields = Record<ViewFieldKey, boolean>;

/** Every setting of a list's view, resolved. */
export interface ResolvedViewState {
  sort: SortMode;
  completed: boolean;
  hidden: boolean;
  fields: ShownFields;
  fieldOrder: ViewFieldKey[];
  groupBy: GroupByMode;
  boardGroupBy: BoardGroupMode;
  boardDensity: BoardDensity;
}

export const BUILT_IN_VIEW: ResolvedViewState = {
  sort: DEFAULT_SORT,
  completed: false,
  hidden: false,
  fields: { due: true, status: true, assignee: true },
  fieldOrder: [...FIELD_KEYS],
  groupBy: "none",
  boardGroupBy: "status",
  boardDensity: "normal",
};

const oneOf =
  <T extends string>(values: readonly T[]) =>
  (value: unknown): value is T =>
    typeof value === "string" && (values as readonly string[]).includes(value);

export const isGroupByMode = oneOf(GROUP_BY_MODES);
export const isBoardGroupMode = oneOf(BOARD_GROUP_MODES);
export const isBoardDensity = oneOf(BOARD_DENSITIES);
const isFieldKey = oneOf(FIELD_KEYS);

const isBoolean = (value: unknown): value is boolean => typeof value === "boolean";
const isRecord = (value: unknown): value is Record<string, unknown> =>
  !!value && typeof value === "object" && !Array.isArray(value);

/** Which fields show: a missing (or non-boolean) key means shown. */
export function shownFields(fields: unknown): ShownFields {
  const source = isRecord(fields) ? fields : {};
  return {
    due: source.due !== false,
    status: source.status !== false,
    assignee: source.assignee !== false,
  };
}

/**
 * The field order with unknown and repeated keys dropped, and each missing key inserted at its
 * default place: before the first placed key whose default place comes after it, else at the end.
 */
export function normaliseFieldOrder(order: unknown): ViewFieldKey[] {
  const placed: ViewFieldKey[] = [];
  for (const key of Array.isArray(order) ? order : []) {
    if (isFieldKey(key) && !placed.includes(key)) placed.push(key);
  }
  FIELD_KEYS.forEach((key, defaultPlace) => {
    if (placed.includes(key)) return;
    const before = placed.findIndex((other) => FIELD_KEYS.indexOf(other) > defaultPlace);
    if (before < 0) placed.push(key);
    else placed.splice(before, 0, key);
  });
  return placed;
}

function pick<T>(
  sources: readonly unknown[],
  key: string,
  valid: (value: unknown) => value is T,
  fallback: T,
): T {
  for (const source of sources) {
    if (!isRecord(source)) continue;
    const value = source[key];
    if (valid(value)) return value;
  }
  return fallback;
}

/** The view in effect: personal value if valid, else the shared default's, else built-in. */
export function resolveViewState(personal: unknown, shared: unknown): ResolvedViewState {
  const sources = [personal, shared];
  const fields = pick(sources, "fields", isRecord, null);
  const order = pick(sources, "fieldOrder", Array.isArray, null);
  return {
    sort: pick(sources, "sort", isSortMode, BUILT_IN_VIEW.sort),
    completed: pick(sources, "completed", isBoolean, BUILT_IN_VIEW.completed),
    hidden: pick(sources, "hidden", isBoolean, BUILT_IN_VIEW.hidden),
    fields: fields ? shownFields(fields) : { ...BUILT_IN_VIEW.fields },
    fieldOrder: order ? normaliseFieldOrder(order) : [...BUILT_IN_VIEW.fieldOrder],
    groupBy: pick(sources, "groupBy", isGroupByMode, BUILT_IN_VIEW.groupBy),
    boardGroupBy: pick(sources, "boardGroupBy", isBoardGroupMode, BUILT_IN_VIEW.boardGroupBy),
    boardDensity: pick(sources, "boardDensity", isBoardDensity, BUILT_IN_VIEW.boardDensity),
  };
}

/** The List mode's settings as they are on screen (address parameters over saved values). */
export interface ListModeSettings {
  sort: SortMode;
  completed: boolean;
  hidden: boolean;
  fields: ShownFields;
  fieldOrder: ViewFieldKey[];
  groupBy: GroupByMode;
}

/** The Board settings the personal state already holds, so a List-mode save never drops them. */
function boardKeysOf(personal: unknown): Pick<ListViewState, "boardGroupBy" | "boardDensity"> {
  const out: Pick<ListViewState, "boardGroupBy" | "boardDensity"> = {};
  if (!isRecord(personal)) return out;
  if (isBoardGroupMode(personal.boardGroupBy)) out.boardGroupBy = personal.boardGroupBy;
  if (isBoardDensity(personal.boardDensity)) out.boardDensity = personal.boardDensity;
  return out;
}

function fieldsBody(fields: ShownFields): ViewFields {
  return { due: fields.due, status: fields.status, assignee: fields.assignee };
}

/**
 * The personal state saved when a List-mode setting changes, and the body of "Save view": the
 * current settings, plus the Board's grouping and density when the personal state has them.
 */
export function listViewStateBody(current: ListModeSettings, personal: unknown): ListViewState {
  return {
    sort: current.sort,
    completed: current.completed,
    hidden: current.hidden,
    fields: fieldsBody(current.fields),
    fieldOrder: [...current.fieldOrder],
    groupBy: current.groupBy,
    ...boardKeysOf(personal),
  };
}

/**
 * The personal state saved when a Board setting changes: the existing personal state, else the
 * shared default, else the built-in sort with completed and hidden off, merged with the change.
 */
export function boardViewStateBody(
  personal: unknown,
  shared: unknown,
  change: Partial<Pick<ListViewState, "boardGroupBy" | "boardDensity">>,
): ListViewState {
  const base = isRecord(personal) ? personal : isRecord(shared) ? shared : {};
  const resolved = resolveViewState(base, null);
  return {
    ...(base as Partial<ListViewState>),
    sort: isSortMode(base.sort) ? base.sort : DEFAULT_SORT,
    completed: isBoolean(base.completed) ? base.completed : false,
    hidden: isBoolean(base.hidden) ? base.hidden : false,
    fields: isRecord(base.fields) ? (base.fields as ViewFields) : fieldsBody(resolved.fields),
    fieldOrder: Array.isArray(base.fieldOrder)
      ? (base.fieldOrder as string[])
      : resolved.fieldOrder,
    groupBy: isGroupByMode(base.groupBy) ? base.groupBy : resolved.groupBy,
    ...change,
  };
}

/** The order with `key` swapped with its neighbour on the given side (unchanged at an end). */
export function moveField(
  order: readonly ViewFieldKey[],
  key: ViewFieldKey,
  direction: -1 | 1,
): ViewFieldKey[] {
  const next = [...order];
  const from = next.indexOf(key);
  const to = from + direction;
  if (from < 0 || to < 0 || to >= next.length) return next;
  [next[from], next[to]] = [next[to], next[from]];
  return next;
}
