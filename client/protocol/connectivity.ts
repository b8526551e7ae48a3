// The connectivity signal: whether the device is online, and when that changes. The outbox drains
// and live updates resynchronise on reconnect.

import { useSyncExternalStore } from "react";

export type ConnectivityListener = (online: boolean) => void;

/** The platform's online flag; true where the platform has none. */
export function isOnline(): boolean {
  if (typeof navigator === "undefined" || typeof navigator.onLine !== "boolean") return true;
  return navigator.onLine;
}

let lastKnown = isOnline();
let listening = false;
const listeners: ConnectivityListener[] = [];

function changeTo(online: boolean): void {
  if (online === lastKnown) return;
  lastKnown = online;
  for (const listener of listeners.slice()) {
    try {
      listener(online);
    } catch (error) {
      // One failing listener must not keep the others (the outbox drain among them) from running.
      console.error(error);
    }
  }
}

function listen(): void {
  if (listening || typeof window === "undefined") return;
  listening = true;
  // Nothing tracked the flag before the first subscriber; start from its present value.
  lastKnown = isOnline();
  window.addEventListener("online", () => changeTo(true));
  window.addEventListener("offline", () => changeTo(false));
}

function subscribe(listener: ConnectivityListener): () => void {
  listen();
  const entry: ConnectivityListener = (online) => listener(online);
  listeners.push(entry);
  return () => {
    const at = listeners.indexOf(entry);
    if (at >= 0) listeners.splice(at, 1);
  };
}

/** Calls `listener` with the new state on every change; returns the unsubscribe function. */
export function onConnectivityChange(listener: ConnectivityListener): () => void {
  return subscribe(listener);
}

/** Calls `listener` on every change to online; returns the unsubscribe function. */
export function onReconnect(listener: () => void): () => void {
  return subscribe((online) => {
    if (online) listener();
  });
}

function snapshot(): boolean {
  return typeof window === "undefined" ? true : lastKnown;
}

/** The live online state for views. */
export function useOnline(): boolean {
  return useSyncExternalStore(onConnectivityChange, snapshot, () => true);
}
