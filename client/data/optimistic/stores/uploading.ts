// Tasks whose staged images are uploading after their create; rows and cards show a mark.

import { useSyncExternalStore } from "react";
import { createSignal } from "./signal";

const uploading = new Map<string, number>();
const signal = createSignal();

export const subscribeUploading = signal.subscribe;

/** Marks the task; marks nest, so two uploads for one task keep it marked until both end. */
export function markUploading(taskId: string): void {
  uploading.set(taskId, (uploading.get(taskId) ?? 0) + 1);
  signal.emit();
}

export function unmarkUploading(taskId: string): void {
  const count = uploading.get(taskId);
  if (count === undefined) return;
  if (count <= 1) uploading.delete(taskId);
  else uploading.set(taskId, count - 1);
  signal.emit();
}

export function isImageUploading(taskId: string): boolean {
  return uploading.has(taskId);
}

export function useImageUploading(taskId: string): boolean {
  const read = () => isImageUploading(taskId);
  return useSyncExternalStore(subscribeUploading, read, read);
}

export function resetUploading(): void {
  uploading.clear();
  signal.emit();
}
