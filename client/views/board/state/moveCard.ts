// Moving a card to another column: the board shows the move at once (with the "move" sound),
// then PATCH /tasks/:id sends the new status or list. Success refetches only the board, the
// lists tree, and the goals with their full task list (a move between lists changes a linked
// list's progress) in the background; offline keeps the move in the cached entries and queues it;
// any other failure puts every entry back as it was, says so, and refreshes the task and list
// reads.

import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useCallback, useMemo } from "react";
import { invalidateFamilies, qk } from "../../../data";
import {
  dropTaskPatch,
  holdTaskPatch,
  optimisticWrite,
  patchTaskCaches,
  restoreTaskViews,
  snapshotTaskViews,
  useOptimisticPorts,
  type OpContext,
  type PatchToken,
} from "../../../data/optimistic";
import { api, type Board } from "../../../protocol";
import { applyMove, type CardMove } from "../model/drop";

export const MOVE_FAILED = "Couldn't move the card. Please try again.";

/** Refetched in the background once a move has reached the service. */
const AFTER_MOVE = ["board", "lists", "goals"] as const;
/** Refreshed after a move the service refused. */
const AFTER_FAILED_MOVE = ["tasks", "board", "subtree", "lists"] as const;

/** Moves the card on the board entry under `boardKey`; resolves when the move has ended. */
export async function moveCard(
  { client, ports }: OpContext,
  boardKey: QueryKey,
  move: CardMove,
): Promise<void> {
  let token: PatchToken | null = null;
  const drop = () => {
    if (token) dropTaskPatch(move.taskId, token);
  };
  await optimisticWrite(ports, {
    apply: () => {
      const snapshot = snapshotTaskViews(client);
      const now = ports.now().toISOString();
      client.setQueryData<Board>(boardKey, (board) =>
        board ? applyMove(board, move, now) : board,
      );
      // The same task in other views (the list tree, other boards) takes the new field as well.
      patchTaskCaches(client, move.taskId, move.patch);
      token = holdTaskPatch(move.taskId, move.patch);
      ports.playSound("move");
      return () => {
        restoreTaskViews(client, snapshot);
        drop();
      };
    },
    send: () => api.updateTask(move.taskId, move.patch),
    queue: { kind: "updateTask", taskId: move.taskId, patch: move.patch },
    keep: drop,
    // The held patch goes once the refetches have come back.
    reconcile: () =>
      void Promise.all([
        invalidateFamilies(client, AFTER_MOVE),
        client.invalidateQueries({ queryKey: qk.goalLinkedTasks() }),
      ])
        .catch(() => {})
        .finally(drop),
    failureMessage: MOVE_FAILED,
    afterFailure: () => void invalidateFamilies(client, AFTER_FAILED_MOVE).catch(() => {}),
  });
}

/** `moveCard` bound to the view's query cache and one board entry. */
export function useMoveCard(boardKey: QueryKey): (move: CardMove) => Promise<void> {
  const client = useQueryClient();
  const ports = useOptimisticPorts();
  const ctx = useMemo(() => ({ client, ports }), [client, ports]);
  const keyText = JSON.stringify(boardKey);
  return useCallback(
    (move) => moveCard(ctx, JSON.parse(keyText) as QueryKey, move),
    [ctx, keyText],
  );
}
