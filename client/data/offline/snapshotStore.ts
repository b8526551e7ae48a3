// The one-record store behind the offline snapshot: database "tuvo-offline", store "cache".
//
// Every operation swallows database failures: a read yields nothing, a write or delete counts as
// done. The connection is opened once, on first use, and shared for the run.

import type { DBSchema, IDBPDatabase } from "idb";
import { openDatabase, platformIndexedDb, type IdbFactorySource } from "../idbOpen";

export const OFFLINE_DB_NAME = "tuvo-offline";
export const OFFLINE_DB_VERSION = 1;
export const CACHE_STORE = "cache";
export const SNAPSHOT_KEY = "query-cache";

/** One persisted cache entry: its key, its data and when that data was set. */
export interface SnapshotEntry {
  key: readonly unknown[];
  data: unknown;
  dataUpdatedAt: number;
}

export interface Snapshot {
  buster: string;
  savedAt: number;
  state: SnapshotEntry[];
}

interface OfflineSchema extends DBSchema {
  cache: { key: string; value: unknown };
}

export interface SnapshotStore {
  /** The stored record as it is (unchecked), or undefined. */
  read(): Promise<unknown>;
  write(snapshot: Snapshot): Promise<void>;
  remove(): Promise<void>;
}

export function createSnapshotStore(source: IdbFactorySource = platformIndexedDb): SnapshotStore {
  let opening: Promise<IDBPDatabase<OfflineSchema> | null> | undefined;
  const db = () =>
    (opening ??= openDatabase<OfflineSchema>(source, OFFLINE_DB_NAME, OFFLINE_DB_VERSION, (raw) => {
      if (!raw.objectStoreNames.contains(CACHE_STORE)) raw.createObjectStore(CACHE_STORE);
    }));

  return {
    async read() {
      try {
        const conn = await db();
        return conn ? await conn.get(CACHE_STORE, SNAPSHOT_KEY) : undefined;
      } catch {
        return undefined;
      }
    },
    async write(snapshot) {
      try {
        const conn = await db();
        if (conn) await conn.put(CACHE_STORE, snapshot, SNAPSHOT_KEY);
      } catch {
        // Persistence is best-effort.
      }
    },
    async remove() {
      try {
        const conn = await db();
        if (conn) await conn.delete(CACHE_STORE, SNAPSHOT_KEY);
      } catch {
        // Persistence is best-effort.
      }
    },
  };
}
