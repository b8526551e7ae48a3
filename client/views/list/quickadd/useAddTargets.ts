// Where the page's composers file new tasks: the targets under the viewed list, the one picked
// (forgotten when another list is opened: the page is rebuilt), and the status picked for it
// (forgotten when the target changes).

import { useMemo, useState } from "react";
import type { ListNode, Status } from "../../../protocol";
import { boardStatusesFor } from "../../../tasks";
import { addTargets, type AddTarget } from "../../../viewKit/model/listTree";

export interface AddTargets {
  targets: AddTarget[];
  /** The picked target, else the default; undefined when there is none. */
  target: AddTarget | undefined;
  /** The viewed list, or a folder's first list. */
  defaultTarget: AddTarget | undefined;
  pickTarget: (listId: string) => void;
  /** The target's board statuses. */
  board: Status[];
  /** The status picked for the current target, if any. */
  pickedStatus: string | null;
  pickStatus: (statusId: string) => void;
  /** The status a task filed in `listId` gets: the picked one there, else its first. */
  statusFor: (listId: string) => string | undefined;
}

/** The picked status when it belongs to `listId`'s board, else that board's first status. */
export function statusForNewTask(
  statuses: readonly Status[],
  listId: string,
  picked: { target: string; id: string } | null,
): string | undefined {
  const board = boardStatusesFor(statuses, listId);
  if (picked && picked.target === listId && board.some((s) => s.id === picked.id)) return picked.id;
  return board[0]?.id;
}

export function useAddTargets(list: ListNode | null, statuses: readonly Status[]): AddTargets {
  const targets = useMemo(() => addTargets(list), [list]);
  const [picked, setPicked] = useState<string | null>(null);
  const [status, setStatus] = useState<{ target: string; id: string } | null>(null);
  const defaultTarget = targets[0];
  const target = targets.find((t) => t.id === picked) ?? defaultTarget;
  const board = useMemo(
    () => (target ? boardStatusesFor(statuses, target.id) : []),
    [statuses, target],
  );
  const pickedStatus = status && target && status.target === target.id ? status.id : null;
  return {
    targets,
    target,
    defaultTarget,
    pickTarget: setPicked,
    board,
    pickedStatus,
    pickStatus: (id) => target && setStatus({ target: target.id, id }),
    statusFor: (listId) => statusForNewTask(statuses, listId, status),
  };
}
