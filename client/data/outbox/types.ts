// What the outbox holds: self-contained descriptions of the requests made while offline.

import type {
  CreateSubtaskInput,
  CreateTaskInput,
  ListViewState,
  UpdateTaskInput,
} from "../../protocol";

/** A note change that can wait for the connection (the notes page's folder, archive, edits). */
export interface NotePatch {
  title?: string;
  content?: string;
  folder?: string | null;
  contextTags?: string[];
  isArchived?: boolean;
}

/** One queued change. Creates carry their client-minted `id`, so a replay is the same task. */
export type OutboxOp =
  | { kind: "createTask"; body: CreateTaskInput & { id: string } }
  | { kind: "createSubtask"; parentId: string; body: CreateSubtaskInput & { id: string } }
  | { kind: "updateTask"; taskId: string; patch: UpdateTaskInput }
  | { kind: "complete"; taskId: string; completed: boolean }
  | { kind: "deleteTask"; taskId: string }
  | { kind: "reorderTasks"; ids: readonly string[] }
  | { kind: "setListViewState"; listId: string; state: ListViewState }
  | { kind: "updateNote"; noteId: string; patch: NotePatch }
  | { kind: "deleteNote"; noteId: string };

export type OutboxOpKind = OutboxOp["kind"];

export interface OutboxEntry {
  /** The entry's own identity (addresses dead letters); never sent. */
  opId: string;
  /** Strictly increasing: the queue order. */
  seq: number;
  op: OutboxOp;
  /** Epoch milliseconds when queued. */
  createdAt: number;
  /** Failed replays that were not offline failures. */
  tries: number;
  /** The account that made the change, when known; only that account's session replays it. */
  userId?: string;
  /**
   * While the service's gateway keeps answering 502, 503 or 504: when the first of these answers
   * came, how many have come, and the earliest time the periodic retry tries again.
   */
  unavailable?: UnavailableRun;
}

/** An unbroken run of 502/503/504 answers to one entry's replay. */
export interface UnavailableRun {
  since: number;
  answers: number;
  retryAt: number;
}

export interface DeadLetter extends OutboxEntry {
  /** Status and error code of the last failure ("403 FORBIDDEN"), or "error". */
  reason: string;
}
