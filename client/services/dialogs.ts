// The one modal question dialog. A module-level store, usable from anywhere: `confirm` asks a
// yes/no question, `showText` shows read-only text to copy by hand. Only one request is shown;
// a new one answers the pending one "no" and takes its place.

import { useSyncExternalStore } from "react";

/** Glyphs the dialog can show beside its title. */
export type ConfirmIcon = "trash" | "circle" | "alert" | "info" | "archive" | "logout" | "copy";

export interface ConfirmOptions {
  title: string;
  message?: string;
  /** Default "Delete" when `danger`, else "Confirm". */
  confirmLabel?: string;
  /** Default "Cancel". */
  cancelLabel?: string;
  danger?: boolean;
  /** Default "trash" when `danger`, else "circle". */
  icon?: ConfirmIcon;
}

export interface ConfirmRequest {
  id: number;
  kind: "confirm" | "text";
  title: string;
  message?: string;
  /** The read-only body of a "text" request. */
  text?: string;
  confirmLabel: string;
  cancelLabel: string;
  danger: boolean;
  icon: ConfirmIcon;
}

interface Pending {
  request: ConfirmRequest;
  resolve: (yes: boolean) => void;
}

let nextId = 1;
let pending: Pending | null = null;
const listeners = new Set<() => void>();

function emit(): void {
  for (const listener of [...listeners]) listener();
}

function open(request: Omit<ConfirmRequest, "id">): Promise<boolean> {
  const previous = pending;
  return new Promise<boolean>((resolve) => {
    pending = { request: { ...request, id: nextId++ }, resolve };
    previous?.resolve(false);
    emit();
  });
}

/** Asks a yes/no question; resolves true only when the confirm button is pressed. */
export function confirm(options: ConfirmOptions): Promise<boolean> {
  const danger = options.danger ?? false;
  return open({
    kind: "confirm",
    title: options.title,
    message: options.message,
    confirmLabel: options.confirmLabel ?? (danger ? "Delete" : "Confirm"),
    cancelLabel: options.cancelLabel ?? "Cancel",
    danger,
    icon: options.icon ?? (danger ? "trash" : "circle"),
  });
}

/**
 * Shows `text` read-only and pre-selected with a single "Close" button, for when copying to the
 * clipboard is refused. Called as (title, text) or (title, message, text); completes when closed.
 */
export async function showText(title: string, messageOrText: string, text?: string): Promise<void> {
  const hasMessage = text !== undefined;
  await open({
    kind: "text",
    title,
    message: hasMessage ? messageOrText : undefined,
    text: hasMessage ? text : messageOrText,
    confirmLabel: "Close",
    cancelLabel: "Cancel",
    danger: false,
    icon: "copy",
  });
}

/** Answers the request with this id; an answer to a replaced or answered request is ignored. */
export function answerConfirm(id: number, yes: boolean): void {
  if (!pending || pending.request.id !== id) return;
  const { resolve } = pending;
  pending = null;
  resolve(yes);
  emit();
}

export function getConfirmRequest(): ConfirmRequest | null {
  return pending?.request ?? null;
}

export function subscribeConfirm(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useConfirmRequest(): ConfirmRequest | null {
  return useSyncExternalStore(subscribeConfirm, getConfirmRequest, getConfirmRequest);
}
