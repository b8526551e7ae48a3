import { beforeEach, describe, expect, test } from "vitest";
import { ApiError } from "../../protocol";
import type { OutboxOp } from "../outbox";
import { getToasts, resetToastsForTest } from "../ports/testing";
import { optimisticWrite, type OptimisticWrite } from "./optimisticWrite";

const OFFLINE = new ApiError(0, "NETWORK", "Network request failed");
const REFUSED = new ApiError(400, "VALIDATION", "Title is required");
const REFUSED_SILENTLY = new ApiError(500, "ERROR", "");
const OP: OutboxOp = { kind: "complete", taskId: "t1", completed: true };

interface Case {
  name: string;
  answer: { ok: number } | { error: ApiError };
  queue?: OutboxOp;
  failureMessage?: string;
  ending: "sent" | "queued" | "restored";
  shown: string;
  queued: OutboxOp[];
  toasts: string[];
  steps: string[];
}

const CASES: Case[] = [
  {
    name: "success reconciles with the answer and keeps the change",
    answer: { ok: 7 },
    queue: OP,
    failureMessage: "Couldn't save.",
    ending: "sent",
    shown: "changed",
    queued: [],
    toasts: [],
    steps: ["apply", "send", "stand", "reconcile 7"],
  },
  {
    name: "offline keeps the change in the cache and queues it",
    answer: { error: OFFLINE },
    queue: OP,
    failureMessage: "Couldn't save.",
    ending: "queued",
    shown: "changed",
    queued: [OP],
    toasts: [],
    steps: ["apply", "send", "keep", "stand", "enqueue"],
  },
  {
    name: "offline without an outbox form restores and says so",
    answer: { error: OFFLINE },
    failureMessage: "Couldn't save.",
    ending: "restored",
    shown: "before",
    queued: [],
    toasts: ["Network request failed"],
    steps: ["apply", "send", "restore", "after failure"],
  },
  {
    name: "a refusal restores exactly and shows the service's message",
    answer: { error: REFUSED },
    queue: OP,
    failureMessage: "Couldn't save.",
    ending: "restored",
    shown: "before",
    queued: [],
    toasts: ["Title is required"],
    steps: ["apply", "send", "restore", "after failure"],
  },
  {
    name: "a refusal without a message shows the fallback",
    answer: { error: REFUSED_SILENTLY },
    queue: OP,
    failureMessage: "Couldn't save.",
    ending: "restored",
    shown: "before",
    queued: [],
    toasts: ["Couldn't save."],
    steps: ["apply", "send", "restore", "after failure"],
  },
  {
    name: "a silent write restores without a toast",
    answer: { error: REFUSED },
    queue: OP,
    ending: "restored",
    shown: "before",
    queued: [],
    toasts: [],
    steps: ["apply", "send", "restore", "after failure"],
  },
];

beforeEach(() => resetToastsForTest());

describe("optimisticWrite", () => {
  test.each(CASES)("$name", async (c) => {
    let shown = "before";
    const steps: string[] = [];
    const queued: OutboxOp[] = [];
    const write: OptimisticWrite<number> = {
      apply: () => {
        steps.push("apply");
        shown = "changed";
        return () => {
          steps.push("restore");
          shown = "before";
        };
      },
      send: () => {
        steps.push("send");
        return "ok" in c.answer ? Promise.resolve(c.answer.ok) : Promise.reject(c.answer.error);
      },
      reconcile: (result) => void steps.push(`reconcile ${result}`),
      keep: () => void steps.push("keep"),
      onStand: () => void steps.push("stand"),
      afterFailure: () => void steps.push("after failure"),
      ...(c.queue ? { queue: c.queue } : {}),
      ...(c.failureMessage !== undefined ? { failureMessage: c.failureMessage } : {}),
    };
    const enqueue = async (op: OutboxOp) => {
      steps.push("enqueue");
      queued.push(op);
    };

    const outcome = await optimisticWrite({ enqueue }, write);

    expect(outcome.ending).toBe(c.ending);
    if (outcome.ending === "sent") expect(outcome.result).toBe(7);
    if (outcome.ending === "restored" && "error" in c.answer) {
      expect(outcome.error).toBe(c.answer.error);
    }
    expect(shown).toBe(c.shown);
    expect(queued).toEqual(c.queued);
    expect(getToasts().map((t) => t.message)).toEqual(c.toasts);
    expect(steps).toEqual(c.steps);
  });
});
