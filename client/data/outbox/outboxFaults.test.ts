// Random task changes queued through the outbox while the transport fails in every way it can,
// with restarts between passes; the service must end in exactly the state the changes describe.

import { IDBFactory } from "fake-indexeddb";
import { ApiError } from "../../protocol";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeService, type Fault } from "../testing/fakeService";
import { seededRandom, type SeededRandom } from "../testing/seededRandom";
import { createOutbox } from "./outbox";
import { createOutboxStore } from "./outboxStore";
import { replayOp } from "./replay";
import type { OutboxOp } from "./types";

interface ModelTask {
  title: string;
  parentTaskId: string | null;
  completed: boolean;
}

/** Picks the next change against the expected state and applies it there. */
function nextChange(rng: SeededRandom, model: Map<string, ModelTask>, n: number): OutboxOp {
  const ids = [...model.keys()];
  const roll = ids.length === 0 ? 0 : rng.below(100);
  if (roll < 30) {
    const id = `t${n}`;
    model.set(id, { title: `Task ${n}`, parentTaskId: null, completed: false });
    return { kind: "createTask", body: { id, title: `Task ${n}` } };
  }
  const target = rng.pick(ids);
  if (roll < 50) {
    const id = `s${n}`;
    model.set(id, { title: `Sub ${n}`, parentTaskId: target, completed: false });
    return { kind: "createSubtask", parentId: target, body: { id, title: `Sub ${n}` } };
  }
  const task = model.get(target)!;
  if (roll < 75) {
    task.title = `Edit ${n}`;
    return { kind: "updateTask", taskId: target, patch: { title: task.title } };
  }
  if (roll < 92) {
    task.completed = !task.completed;
    return { kind: "complete", taskId: target, completed: task.completed };
  }
  const drop = (id: string) => {
    model.delete(id);
    for (const [child, t] of model) if (t.parentTaskId === id) drop(child);
  };
  drop(target);
  return { kind: "deleteTask", taskId: target };
}

function randomFault(rng: SeededRandom): Fault | undefined {
  const roll = rng.below(100);
  if (roll < 10) return { kind: "network" };
  if (roll < 15) return { kind: "lost-answer" };
  if (roll < 22) return { kind: "status", status: 503 };
  return undefined;
}

describe("outbox under faults", () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each([1, 7, 42, 2024])("seed %i: no change lost, none applied twice", async (seed) => {
    const rng = seededRandom(seed);
    const factory = new IDBFactory();
    const service = installFakeService();
    let faulty = true;
    service.fail(() => (faulty ? randomFault(rng) : undefined));
    let online = true;
    // A restart ends the old page: whatever its pass still tries to send never leaves it.
    let alive = { value: true };
    const boot = () => {
      alive.value = false;
      const mine = (alive = { value: true });
      return createOutbox({
        store: createOutboxStore(() => factory),
        isOnline: () => online,
        send: (op) => (mine.value ? replayOp(op) : Promise.reject(ApiError.network())),
      });
    };
    let outbox = boot();
    const model = new Map<string, ModelTask>();

    for (let n = 0; n < 200; n++) {
      await outbox.enqueue(nextChange(rng, model, n));
      const roll = rng.below(100);
      if (roll < 10) online = !online;
      else if (roll < 14) outbox = boot();
      else if (roll < 30) await outbox.drainOutbox(rng.below(2) === 0);
    }

    faulty = false;
    online = true;
    outbox = boot();
    await outbox.drainOutbox();

    expect(outbox.pendingCount()).toBe(0);
    expect(await outbox.deadLettered()).toEqual([]);
    const actual = new Map(
      [...service.tasks.values()].map((t) => [
        t.id,
        { title: t.title, parentTaskId: t.parentTaskId, completed: t.completedAt !== null },
      ]),
    );
    expect(actual).toEqual(model);
  });
});
