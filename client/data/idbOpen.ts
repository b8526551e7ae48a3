// Opening a local database for the data layer's two stores (offline snapshot, outbox).
//
// Both are best-effort: a missing IndexedDB, a failed or blocked open, or an upgrade error all
// read as "unavailable" (null), never as an exception. The factory is injectable so tests can give
// each case its own fresh database.

import { wrap, type DBSchema, type IDBPDatabase } from "idb";

export type IdbFactorySource = () => IDBFactory | undefined;

/** The platform's IndexedDB, or undefined where there is none (or reading it throws). */
export const platformIndexedDb: IdbFactorySource = () => {
  try {
    return typeof indexedDB === "undefined" ? undefined : indexedDB;
  } catch {
    return undefined;
  }
};

/**
 * Opens `name` at `version`, running `upgrade` on the raw database when the schema is created or
 * raised. Resolves with the database, or null when it cannot be had.
 */
export function openDatabase<S extends DBSchema>(
  source: IdbFactorySource,
  name: string,
  version: number,
  upgrade: (db: IDBDatabase) => void,
): Promise<IDBPDatabase<S> | null> {
  return new Promise((resolve) => {
    let request: IDBOpenDBRequest;
    try {
      const factory = source();
      if (!factory) {
        resolve(null);
        return;
      }
      request = factory.open(name, version);
    } catch {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => {
      try {
        upgrade(request.result);
      } catch {
        request.transaction?.abort();
      }
    };
    request.onsuccess = () => {
      const db = request.result;
      // Another tab raising the version must not be kept waiting on this connection.
      db.onversionchange = () => db.close();
      resolve(wrap(db) as unknown as IDBPDatabase<S>);
    };
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });
}
