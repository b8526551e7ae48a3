// Transient messages at the bottom of the window. A module-level store with change listeners,
// so code outside the view tree (the query cache's error policy, optimistic operations) can
// raise toasts as easily as a view can.

import { useSyncExternalStore } from "react";

export type ToastKind = "error" | "success" | "info";

export interface ToastAction {
  label: string;
  run: () => void;
}

export interface Toast {
  id: number;
  kind: ToastKind;
  message: string;
  action?: ToastAction;
  /** Runs when the toast goes away without its action being taken. */
  onExpire?: () => void;
  /** Milliseconds the toast stays up. */
  ttl: number;
}

export interface UndoOptions {
  kind?: ToastKind;
  label?: string;
  onExpire?: () => void;
  ttl?: number;
}

/** How long each kind of toast stays up, in milliseconds. */
export const TOAST_TTL = { error: 6000, success: 3500, info: 3500, undo: 5000 } as const;

export const DEFAULT_ERROR_MESSAGE = "Something went wrong.";

let nextId = 1;
let toasts: readonly Toast[] = [];
const timers = new Map<number, ReturnType<typeof setTimeout>>();
const listeners = new Set<() => void>();

function emit(): void {
  for (const listener of [...listeners]) listener();
}

function report(error: unknown): void {
  // A caller's callback failing must not break the store; surface it without throwing here.
  console.error(error);
}

function push(toast: Toast): number {
  toasts = [...toasts, toast];
  timers.set(
    toast.id,
    setTimeout(() => dismiss(toast.id), toast.ttl),
  );
  emit();
  return toast.id;
}

/** Removes the toast without running anything; the toast itself if it was present. */
function take(id: number): Toast | undefined {
  const found = toasts.find((t) => t.id === id);
  if (!found) return undefined;
  toasts = toasts.filter((t) => t.id !== id);
  const timer = timers.get(id);
  if (timer !== undefined) clearTimeout(timer);
  timers.delete(id);
  emit();
  return found;
}

function show(kind: ToastKind, message: string): number {
  // One toast per message: repeating a message replaces the earlier toast and re-arms its timer.
  // The earlier one is dismissed properly, so a reversible change behind it still commits.
  for (const same of toasts.filter((t) => t.message === message)) dismiss(same.id);
  return push({ id: nextId++, kind, message, ttl: TOAST_TTL[kind] });
}

/**
 * Dismisses a toast other than through its action (timer, close button, swipe): its `onExpire`
 * runs. Dismissing a toast that is already gone does nothing, so `onExpire` runs at most once.
 */
export function dismiss(id: number): void {
  const gone = take(id);
  if (!gone?.onExpire) return;
  try {
    gone.onExpire();
  } catch (error) {
    report(error);
  }
}

/** Takes the toast's action: runs it and removes the toast without its `onExpire`. */
export function takeToastAction(id: number): void {
  const gone = take(id);
  if (!gone?.action) return;
  try {
    gone.action.run();
  } catch (error) {
    report(error);
  }
}

export const toast = {
  error: (message: string): number => show("error", message),
  success: (message: string): number => show("success", message),
  info: (message: string): number => show("info", message),
  /** A toast with an action (default "Undo"); never de-duplicated. */
  undo: (message: string, action: () => void, options: UndoOptions = {}): number =>
    push({
      id: nextId++,
      kind: options.kind ?? "info",
      message,
      action: { label: options.label ?? "Undo", run: action },
      onExpire: options.onExpire,
      ttl: options.ttl ?? TOAST_TTL.undo,
    }),
  dismiss,
};

function messageOf(error: unknown): string {
  if (typeof error !== "object" || error === null || !("message" in error)) return "";
  const message = (error as { message: unknown }).message;
  return typeof message === "string" ? message.trim() : "";
}

/** An error toast with the error's own message, or the fallback when it has none. */
export function toastError(error: unknown, fallback: string = DEFAULT_ERROR_MESSAGE): number {
  return toast.error(messageOf(error) || fallback);
}

export function getToasts(): readonly Toast[] {
  return toasts;
}

export function subscribeToasts(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useToasts(): readonly Toast[] {
  return useSyncExternalStore(subscribeToasts, getToasts, getToasts);
}

/** Drops every toast silently and restarts ids; for tests. */
export function resetToastsForTest(): void {
  for (const timer of timers.values()) clearTimeout(timer);
  timers.clear();
  toasts = [];
  nextId = 1;
  emit();
}
