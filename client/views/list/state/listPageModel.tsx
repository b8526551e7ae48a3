// The list page's shared state: the viewed list, its resolved view settings and the address
// parameters over them, and the actions that change them. The page provides it; the head, the
// controls and the List mode read it.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
} from "react";
import { qk, queries, useWriteRunner } from "../../../data";
import { withViewTransition } from "../../../services";
import {
  api,
  type ListNode,
  type ListViewMode,
  type ListViewState,
  type TaskScope,
  type ViewFieldKey,
} from "../../../protocol";
import type { SortMode } from "../../../tasks";
import { findList } from "../../../viewKit/model/listTree";
import { hasParam, type ListPageParams } from "./addressParams";
import { recordListVisit } from "../../../viewKit/model/listUsage";
import { useListParams, type SetListParam } from "./useListParams";
import { useViewSettingsSaver } from "./useViewSettings";
import { getListView, mergeServerViews, saveListView } from "./viewModes";
import {
  boardViewStateBody,
  listViewStateBody,
  resolveViewState,
  type BoardDensity,
  type BoardGroupMode,
  type GroupByMode,
  type ListModeSettings,
  type ResolvedViewState,
  type ShownFields,
} from "../../../viewKit/modes/viewState";

export interface ListPageModel {
  listId: string;
  /** The viewed list; null while unknown (or not in the tree). */
  list: ListNode | null;
  lists: readonly ListNode[] | undefined;
  isFolder: boolean;
  params: ListPageParams;
  /** The scope in effect: always "nested" for a folder. */
  scope: TaskScope;
  resolved: ResolvedViewState;
  /** The List mode's settings on screen. */
  settings: ListModeSettings;
  personal: ListViewState | undefined;
  setParam: SetListParam;
  switchMode: (mode: ListViewMode) => void;
  setScope: (scope: TaskScope) => void;
  setSort: (sort: SortMode) => void;
  setCompleted: (on: boolean) => void;
  setHidden: (on: boolean) => void;
  setGroupBy: (mode: GroupByMode) => void;
  setFields: (fields: ShownFields, order: ViewFieldKey[]) => void;
  setBoardGroup: (mode: BoardGroupMode) => void;
  setBoardDensity: (density: BoardDensity) => void;
  /** Shown to the owner and collaborators with write access. */
  canSaveView: boolean;
  saveView: () => void;
  savingView: boolean;
}

const ListPageContext = createContext<ListPageModel | null>(null);
export const ListPageProvider = ListPageContext.Provider;

export function useListPage(): ListPageModel {
  const model = useContext(ListPageContext);
  if (!model) throw new Error("useListPage outside a list page");
  return model;
}

/** Builds the page's model for one list (the page is rebuilt for another list). */
export function useListPageModel(listId: string): ListPageModel {
  const client = useQueryClient();
  const listsQuery = useQuery(queries.lists());
  const lists = listsQuery.data;
  const viewStates = useQuery(queries.listViewStates()).data;
  const viewPrefs = useQuery(queries.listViewPrefs()).data;
  const list = useMemo(() => findList(lists, listId), [lists, listId]);
  const isFolder = list?.isFolder ?? false;

  // A list the cached tree does not know yet (made on another device, or just now): ask once.
  const missing = !!lists && !list;
  const askedForMissing = useRef(false);
  const refetchLists = listsQuery.refetch;
  useEffect(() => {
    if (!missing || askedForMissing.current) return;
    askedForMissing.current = true;
    void refetchLists();
  }, [missing, refetchLists]);
  const personal = viewStates?.[listId];
  const resolved = useMemo(
    () => resolveViewState(personal, list?.defaultView),
    [personal, list?.defaultView],
  );

  // The default mode is frozen when the list is opened, so the parameter never vanishes and
  // snaps the view back as the remembered mode follows each switch.
  const [frozenMode, setFrozenMode] = useState<ListViewMode>(() => getListView(listId));

  const defaults: ListPageParams = {
    view: frozenMode,
    scope: "list",
    sort: resolved.sort,
    completed: resolved.completed,
    hidden: resolved.hidden,
    groupby: resolved.groupBy,
    group: resolved.boardGroupBy,
    density: resolved.boardDensity,
  };
  const { params, search, setParam } = useListParams(defaults);
  const scope: TaskScope = isFolder ? "nested" : params.scope;

  useEffect(() => {
    recordListVisit(listId);
  }, [listId]);

  useEffect(() => {
    saveListView(listId, params.view);
  }, [listId, params.view]);

  // The service's map: merged whenever it arrives; once per opened list, without an explicit
  // `view`, the page follows the remembered mode when it differs.
  const reconciled = useRef(false);
  const searchRef = useRef(search);
  searchRef.current = search;
  const modeRef = useRef(params.view);
  modeRef.current = params.view;
  useEffect(() => {
    if (!viewPrefs) return;
    mergeServerViews(viewPrefs);
    if (reconciled.current) return;
    reconciled.current = true;
    if (hasParam(searchRef.current, "view")) return;
    const remembered = getListView(listId);
    if (remembered !== modeRef.current) setFrozenMode(remembered);
  }, [viewPrefs, listId]);

  const sendMode = useWriteRunner((mode: ListViewMode) => api.setListView(listId, mode));
  const sendModeRef = useRef(sendMode.mutate);
  sendModeRef.current = sendMode.mutate;

  const switchMode = useCallback(
    (mode: ListViewMode) => {
      if (mode === modeRef.current) return;
      void withViewTransition(() => setParam("view", mode));
      saveListView(listId, mode);
      // Only the user's own switches reach the service.
      sendModeRef.current(mode, {
        onSuccess: (map) => {
          if (map && typeof map === "object") client.setQueryData(qk.listViewPrefs(), map);
        },
      });
    },
    [client, listId, setParam],
  );

  const settings: ListModeSettings = useMemo(
    () => ({
      sort: params.sort,
      completed: params.completed,
      hidden: params.hidden,
      fields: resolved.fields,
      fieldOrder: resolved.fieldOrder,
      groupBy: params.groupby,
    }),
    [
      params.sort,
      params.completed,
      params.hidden,
      params.groupby,
      resolved.fields,
      resolved.fieldOrder,
    ],
  );

  const { savePersonal, saveDefault, savingDefault } = useViewSettingsSaver(listId);
  const latest = useRef({ settings, personal, shared: list?.defaultView });
  latest.current = { settings, personal, shared: list?.defaultView };

  const changeList = useCallback(
    (change: Partial<ListModeSettings>, now = false) => {
      const { settings: current, personal: saved } = latest.current;
      savePersonal(listViewStateBody({ ...current, ...change }, saved), now);
    },
    [savePersonal],
  );

  const setSort = useCallback(
    (sort: SortMode) => {
      setParam("sort", sort);
      changeList({ sort });
    },
    [setParam, changeList],
  );
  const setCompleted = useCallback(
    (completed: boolean) => {
      setParam("completed", completed);
      changeList({ completed });
    },
    [setParam, changeList],
  );
  const setHidden = useCallback(
    (hidden: boolean) => {
      setParam("hidden", hidden);
      changeList({ hidden });
    },
    [setParam, changeList],
  );
  const setGroupBy = useCallback(
    (groupBy: GroupByMode) => {
      setParam("groupby", groupBy);
      changeList({ groupBy });
    },
    [setParam, changeList],
  );
  const setFields = useCallback(
    (fields: ShownFields, fieldOrder: ViewFieldKey[]) => changeList({ fields, fieldOrder }, true),
    [changeList],
  );
  const setScope = useCallback((next: TaskScope) => setParam("scope", next), [setParam]);

  const changeBoard = useCallback(
    (change: Pick<ListViewState, "boardGroupBy"> | Pick<ListViewState, "boardDensity">) => {
      const { personal: saved, shared } = latest.current;
      savePersonal(boardViewStateBody(saved, shared, change), true);
    },
    [savePersonal],
  );
  const setBoardGroup = useCallback(
    (mode: BoardGroupMode) => {
      setParam("group", mode);
      changeBoard({ boardGroupBy: mode });
    },
    [setParam, changeBoard],
  );
  const setBoardDensity = useCallback(
    (density: BoardDensity) => {
      setParam("density", density);
      changeBoard({ boardDensity: density });
    },
    [setParam, changeBoard],
  );

  const saveView = useCallback(() => {
    const { settings: current, personal: saved } = latest.current;
    saveDefault(listViewStateBody(current, saved));
  }, [saveDefault]);

  return {
    listId,
    list,
    lists,
    isFolder,
    params,
    scope,
    resolved,
    settings,
    personal,
    setParam,
    switchMode,
    setScope,
    setSort,
    setCompleted,
    setHidden,
    setGroupBy,
    setFields,
    setBoardGroup,
    setBoardDensity,
    canSaveView: !!list && list.access !== "read",
    saveView,
    savingView: savingDefault,
  };
}
