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
    async remove(seq) {
      held.delete(seq);
      removed.add(seq);
      await removeFromDb(seq);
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
