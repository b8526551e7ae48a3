// What the optimistic operations use from outside the data layer's cache: the outbox, the action
// sounds, the staged-file upload and the clock. Operations take these as one value, so tests can
// give each run its own outbox and listen to the sounds.

import type { QueryClient } from "@tanstack/react-query";
import { playSound, type SoundName } from "../ports/services";
import { enqueue } from "../outbox";
import type { OutboxOp } from "../outbox";
import { attachStagedFiles, type StagedFile } from "./stagedFiles";

export { toast, toastError } from "../ports/services";

export interface OptimisticPorts {
  /** Queues a change that could not reach the service; never fails. */
  enqueue(op: OutboxOp): Promise<void>;
  playSound(name: SoundName): void;
  /** Attaches staged files to a created task, one after another. */
  attachFiles(taskId: string, files: readonly StagedFile[]): Promise<void>;
  now(): Date;
}

export const defaultPorts: OptimisticPorts = {
  enqueue,
  playSound,
  attachFiles: attachStagedFiles,
  now: () => new Date(),
};

/** The cache an operation works on and the ports it uses. */
export interface OpContext {
  client: QueryClient;
  ports: OptimisticPorts;
}
