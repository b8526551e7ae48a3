// The lists a task is posted in: each change shows at once in the task's `taskLists` entry, then
// the service's answer (the whole new list) replaces it; the task's own entries and the lists
// are refreshed. A refused change puts the entry back as it was and says so.

import { api, type TaskListMembership } from "../../protocol";
import { qk } from "../query/keys";
import { invalidateFamilies, refreshAfterChange } from "../query/refresh";
import { optimisticWrite } from "../optimistic/optimisticWrite";
import type { OpContext } from "../optimistic/ports";
import { sectionFailure } from "./failure";

export type MembershipChange =
  | { kind: "add"; listId: string; listName?: string }
  | { kind: "status"; listId: string; statusId: string | null }
  | { kind: "remove"; listId: string };

export const SET_STATUS_FAILED = "Couldn't set the status.";
export const ADD_LIST_FAILED = "Couldn't add to the list.";
export const REMOVE_LIST_FAILED = "Couldn't remove from the list.";

/** The memberships as they will be after the change (the service's rules, shown at once). */
export function changedMemberships(
  current: readonly TaskListMembership[],
  change: MembershipChange,
): TaskListMembership[] {
  switch (change.kind) {
    case "status":
      return current.map((m) =>
        m.listId === change.listId ? { ...m, statusId: change.statusId } : m,
      );
    case "add":
      if (current.some((m) => m.listId === change.listId)) return [...current];
      return [
        ...current,
        {
          listId: change.listId,
          listName: change.listName || "\u2026",
          statusId: null,
          isPrimary: current.length === 0,
        },
      ];
    case "remove": {
      const removed = current.find((m) => m.listId === change.listId);
      const rest = current.filter((m) => m.listId !== change.listId);
      if (removed?.isPrimary && rest.length > 0) rest[0] = { ...rest[0], isPrimary: true };
      return rest;
    }
  }
}

function send(taskId: string, change: MembershipChange): Promise<TaskListMembership[]> {
  switch (change.kind) {
    case "add":
      return api.addTaskList(taskId, change.listId);
    case "status":
      return api.setTaskListStatus(taskId, change.listId, change.statusId);
    case "remove":
      return api.removeTaskList(taskId, change.listId);
  }
}

const FAILURE: Record<MembershipChange["kind"], string> = {
  add: ADD_LIST_FAILED,
  status: SET_STATUS_FAILED,
  remove: REMOVE_LIST_FAILED,
};

/** True when the change stands. `failureMessage` replaces the standard failure text. */
export async function changeTaskLists(
  { client, ports }: OpContext,
  taskId: string,
  change: MembershipChange,
  failureMessage?: string,
): Promise<boolean> {
  const key = qk.taskLists(taskId);
  const outcome = await optimisticWrite(ports, {
    apply: () => {
      const before = client.getQueryData<TaskListMembership[]>(key);
      client.setQueryData(key, changedMemberships(before ?? [], change));
      return () => client.setQueryData(key, before);
    },
    send: () => send(taskId, change),
    reconcile: async (answer) => {
      client.setQueryData(key, answer);
      await invalidateFamilies(client, ["subtree"]);
      void refreshAfterChange(client).catch(() => {});
    },
    afterFailure: (error) => sectionFailure(error, failureMessage ?? FAILURE[change.kind]),
  });
  return outcome.ending === "sent";
}
