// Durable storage of the outbox: database "tuvo-outbox" with the stores "ops" (the queue, by
// `seq`) and "dead" (dead letters, by `opId`).
//
// Database failures never reach the caller. An entry the database would not take is kept in
// memory for the rest of the run instead, so it still drains (it just cannot survive a restart),
// and an entry removed in this run stays removed even if the database refused the delete. When
// the database cannot be opened at all, the whole queue lives in memory.

import type { DBSchema, IDBPDatabase } from "idb";
import { openDatabase, platformIndexedDb, type IdbFactorySource } from "../idbOpen";
import type { DeadLetter, OutboxEntry } from "./types";

export const OUTBOX_DB_NAME = "tuvo-outbox";
export const OUTBOX_DB_VERSION = 1;

interface OutboxSchema extends DBSchema {
  ops: { key: number; value: OutboxEntry };
  dead: { key: string; value: DeadLetter };
}

export interface OutboxStore {
  /** Every queued entry, by `seq` ascending. */
  all(): Promise<OutboxEntry[]>;
  /** Adds or replaces an entry. */
  put(entry: OutboxEntry): Promise<void>;
  /**
   * Removes an entry: at once for every later read, on disk together with the other removals
   * asked for while the previous batch was being written; resolves once it is on disk.
   */
  remove(seq: number): Promise<void>;
  /** Moves an entry to the dead letters. */
  bury(letter: DeadLetter): Promise<void>;
  dead(): Promise<DeadLetter[]>;
}

const bySeq = (a: OutboxEntry, b: OutboxEntry) => a.seq - b.seq;

export function createOutboxStore(source: IdbFactorySource = platformIndexedDb): OutboxStore {
  let opening: Promise<IDBPDatabase<OutboxSchema> | null> | undefined;
  const db = () =>
    (opening ??= openDatabase<OutboxSchema>(source, OUTBOX_DB_NAME, OUTBOX_DB_VERSION, (raw) => {
      if (!raw.objectStoreNames.contains("ops")) raw.createObjectStore("ops", { keyPath: "seq" });
      if (!raw.objectStoreNames.contains("dead")) {
        raw.createObjectStore("dead", { keyPath: "opId" });
      }
    }));

  const held = new Map<number, OutboxEntry>();
  const removed = new Set<number>();
  const heldDead = new Map<string, DeadLetter>();

  async function stored(): Promise<OutboxEntry[]> {
    try {
      const conn = await db();
      return conn ? await conn.getAll("ops") : [];
    } catch {
      return [];
    }
  }

  async function removeFromDb(seq: number): Promise<void> {
    try {
      const conn = await db();
      if (conn) await conn.delete("ops", seq);
    } catch {
      // Remembered in `removed`; counts as done.
    }
  }

  // Removals are written in batches: one transaction for every entry removed while the previous
  // transaction was committing. A drain removes an entry per request, and a commit can take
  // longer than a request, so one transaction each would hold the drain to the disk's pace.
  let toDelete: number[] = [];
  let deleting: Promise<void> | null = null;

  async function deleteBatch(seqs: number[]): Promise<void> {
    try {
      const conn = await db();
      if (!conn) return;
      const tx = conn.transaction("ops", "readwrite");
      // An entry stored again since its removal was asked for stays.
      const gone = seqs.filter((seq) => removed.has(seq));
      await Promise.all([...gone.map((seq) => tx.store.delete(seq)), tx.done]);
    } catch {
      // Remembered in `removed`; counts as done.
    }
  }

  async function deleteQueued(): Promise<void> {
    while (toDelete.length > 0) {
      const batch = toDelete;
      toDelete = [];
      await deleteBatch(batch);
    }
    deleting = null;
  }

  return {
    async all() {
      const merged = new Map<number, OutboxEntry>();
      for (const entry of await stored()) merged.set(entry.seq, entry);
      for (const [seq, entry] of held) merged.set(seq, entry);
      for (const seq of removed) merged.delete(seq);
      return [...merged.values()].sort(bySeq);
    },
    async put(entry) {
      removed.delete(entry.seq);
      try {
        const conn = await db();
        if (!conn) throw new Error("outbox database unavailable");
        await conn.put("ops", entry);
        held.delete(entry.seq);
      } catch {
        held.set(entry.seq, structuredClone(entry));
      }
    },
    remove(seq) {
      held.delete(seq);
      removed.add(seq);
      toDelete.push(seq);
      deleting ??= deleteQueued();
      return deleting;
    },
    async bury(letter) {
      held.delete(letter.seq);
      removed.add(letter.seq);
      try {
        const conn = await db();
        if (!conn) throw new Error("outbox database unavailable");
        const tx = conn.transaction(["ops", "dead"], "readwrite");
        await Promise.all([
          tx.objectStore("dead").put(letter),
          tx.objectStore("ops").delete(letter.seq),
          tx.done,
        ]);
      } catch {
        heldDead.set(letter.opId, letter);
        await removeFromDb(letter.seq);
      }
    },
    async dead() {
      let letters: DeadLetter[] = [];
      try {
        const conn = await db();
        letters = conn ? await conn.getAll("dead") : [];
      } catch {
        letters = [];
      }
      const merged = new Map(letters.map((l) => [l.opId, l]));
      for (const [id, letter] of heldDead) merged.set(id, letter);
      return [...merged.values()].sort(bySeq);
    },
  };
}
