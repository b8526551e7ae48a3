// Lists, folders, their saved views, and projects.

import { request } from "../request";
import type {
  ListNode,
  ListViewMode,
  ListViewState,
  Ok,
  ProjectOverview,
  ProjectStatus,
} from "../records";
import { pick, seg } from "./path";

export interface CreateListInput {
  name: string;
  parentListId?: string | null;
  isFolder?: boolean;
  isProject?: boolean;
  workspaceId?: string | null;
  color?: string | null;
  icon?: string | null;
}

export interface UpdateListInput {
  name?: string;
  color?: string | null;
  icon?: string | null;
  moveCompletedToStatus?: boolean;
  notifyTaskAdded?: boolean;
  notifyTaskCompleted?: boolean;
  isProject?: boolean;
  outcome?: string;
  projectStatus?: ProjectStatus;
  goalId?: string | null;
}

/** List id → the user's remembered view mode. */
export type ListViewPrefs = Record<string, ListViewMode>;

/** List id → the user's personal saved view. */
export type ListViewStates = Record<string, ListViewState>;

const CREATE_LIST_KEYS = [
  "name",
  "parentListId",
  "isFolder",
  "isProject",
  "workspaceId",
  "color",
  "icon",
] as const satisfies readonly (keyof CreateListInput)[];

const UPDATE_LIST_KEYS = [
  "name",
  "color",
  "icon",
  "moveCompletedToStatus",
  "notifyTaskAdded",
  "notifyTaskCompleted",
  "isProject",
  "outcome",
  "projectStatus",
  "goalId",
] as const satisfies readonly (keyof UpdateListInput)[];

export const listEndpoints = {
  /** The whole tree of lists the user can see. */
  listTree: () => request<ListNode[]>("GET", "/lists/tree"),
  archivedTree: () => request<ListNode[]>("GET", "/lists/archived"),
  createList: (input: CreateListInput) =>
    request<ListNode>("POST", "/lists", pick(input, CREATE_LIST_KEYS)),
  updateList: (id: string, changes: UpdateListInput) =>
    request<ListNode>("PATCH", `/lists/${seg(id)}`, pick(changes, UPDATE_LIST_KEYS)),
  /** `parentListId` null moves the list to the top; `position` counts the new siblings. */
  moveList: (id: string, parentListId: string | null, position?: number) =>
    request<ListNode>("POST", `/lists/${seg(id)}/move`, { parentListId, position }),
  assignListWorkspace: (id: string, workspaceId: string) =>
    request<ListNode>("POST", `/lists/${seg(id)}/workspace`, { workspaceId }),
  archiveList: (id: string, isArchived: boolean) =>
    request<ListNode>("POST", `/lists/${seg(id)}/archive`, { isArchived }),
  deleteList: (id: string) => request<Ok>("DELETE", `/lists/${seg(id)}`),

  listViewPrefs: () => request<ListViewPrefs>("GET", "/lists/view-prefs"),
  /** Answers the whole map. */
  setListView: (id: string, view: ListViewMode) =>
    request<ListViewPrefs>("PUT", `/lists/${seg(id)}/view`, { view }),
  /** Answers the list with its `defaultView` updated. */
  setListDefaultView: (id: string, state: ListViewState) =>
    request<ListNode>("POST", `/lists/${seg(id)}/default-view`, state),
  listViewStates: () => request<ListViewStates>("GET", "/lists/view-states"),
  /** Answers the whole map. */
  setListViewState: (id: string, state: ListViewState) =>
    request<ListViewStates>("PUT", `/lists/${seg(id)}/view-state`, state),
  /** Answers the whole map. */
  clearListViewState: (id: string) =>
    request<ListViewStates>("DELETE", `/lists/${seg(id)}/view-state`),

  projectOverview: (listId: string) =>
    request<ProjectOverview>("GET", `/projects/${seg(listId)}/overview`),
};
