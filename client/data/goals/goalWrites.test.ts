import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Goal } from "../../protocol";
import { goalRecord, keyResultRecord } from "../../protocol/testing/goalRecords";
import { installFakeFetch, type FetchCall } from "../../protocol/testing/fakeHost";
import { createAppQueryClient } from "../query/client";
import { qk } from "../query/keys";
import type { OpContext } from "../optimistic/ports";
import { createGoal, deleteGoal, setKeyResultValue, updateGoal } from "./goalWrites";

const json = (body: unknown, status = 200) =>
  new Response(JSON.stringify(body), { status, headers: { "content-type": "application/json" } });

let ctx: OpContext;
let answer: (call: FetchCall) => Response | Promise<Response>;
let calls: FetchCall[];

const goals = () => ctx.client.getQueryData<Goal[]>(qk.goals());
const fetchGoals = () => fetch("/api/goals").then((r) => r.json() as Promise<Goal[]>);
const current = () => goals()?.[0].keyResults[0].currentValue;

beforeEach(() => {
  const client = createAppQueryClient({ showError: () => {} });
  const enqueue = vi.fn(() => Promise.resolve());
  ctx = {
    client,
    ports: { enqueue, playSound: () => {}, attachFiles: vi.fn(), now: () => new Date() },
  };
  client.setQueryData(qk.goals(), [
    goalRecord({ id: "g1", keyResults: [keyResultRecord({ id: "k1", currentValue: 10 })] }),
  ]);
  answer = () => json([]);
  calls = installFakeFetch((call) => answer(call));
});
afterEach(() => vi.unstubAllGlobals());

describe("a key result's current value", () => {
  it("shows at once and takes the service's goal when it answers", async () => {
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    const served = goalRecord({
      id: "g1",
      progress: 40,
      keyResults: [keyResultRecord({ id: "k1", currentValue: 40, progress: 40 })],
    });
    answer = async (call) => {
      if (call.init.method === "PATCH") await held;
      return call.init.method === "PATCH" ? json(served) : json([served]);
    };
    const write = setKeyResultValue(ctx, "k1", 40);
    expect(current()).toBe(40);
    expect(goals()?.[0].progress).toBe(0); // the page recomputes progress from the value
    release();
    expect((await write).ending).toBe("sent");
    expect(goals()?.[0]).toEqual(served);
    const patch = calls.find((c) => c.init.method === "PATCH")!;
    expect(patch.url).toMatch(/\/api\/key-results\/k1$/);
    expect(JSON.parse(String(patch.init.body))).toEqual({ currentValue: 40 });
  });

  it.each([
    ["refused", () => json({ error: { message: "No." } }, 400)],
    ["unreachable", () => Promise.reject(new TypeError("Failed to fetch"))],
  ])("goes back to what it was when %s, and queues nothing", async (_name, reply) => {
    answer = reply;
    const outcome = await setKeyResultValue(ctx, "k1", 99);
    expect(outcome.ending).toBe("restored");
    expect(current()).toBe(10);
    expect(ctx.ports.enqueue).not.toHaveBeenCalled();
  });
});

describe("goal changes that wait for the service", () => {
  it("a new goal joins the cached list; a refused one changes nothing", async () => {
    answer = (call) =>
      call.init.method === "POST" ? json(goalRecord({ id: "g2", name: "New" }), 201) : json([]);
    const created = await createGoal(ctx, { name: "New", mode: "okr", targetDate: "" });
    expect(created?.id).toBe("g2");
    expect(JSON.parse(String(calls[0].init.body))).toEqual({
      name: "New",
      mode: "okr",
      targetDate: "",
    });

    ctx.client.setQueryData(qk.goals(), [goalRecord({ id: "g1" })]);
    answer = () => json({ error: { message: "Bad" } }, 400);
    expect(await createGoal(ctx, { name: "Nope" })).toBeNull();
    expect(await updateGoal(ctx, "g1", { isArchived: true })).toBe(false);
    expect(goals()?.map((g) => [g.id, g.isArchived])).toEqual([["g1", false]]);
  });

  it("a read of the goals still on its way when a change lands does not bring the old list back", async () => {
    let answerRead!: () => void;
    const readHeld = new Promise<void>((resolve) => (answerRead = resolve));
    let reads = 0;
    answer = async (call) => {
      if (call.init.method === "POST") return json(goalRecord({ id: "g2", name: "New" }), 201);
      reads += 1;
      if (reads === 1) {
        await readHeld;
        return json([goalRecord({ id: "g1" })]);
      }
      return json([goalRecord({ id: "g1" }), goalRecord({ id: "g2", name: "New" })]);
    };
    const stale = ctx.client.fetchQuery({
      queryKey: qk.goals(),
      queryFn: () => fetchGoals(),
      staleTime: 0,
    });
    await vi.waitFor(() => expect(reads).toBe(1));
    const created = createGoal(ctx, { name: "New" });
    await vi.waitFor(() => expect(goals()?.map((g) => g.id)).toEqual(["g1", "g2"]));
    answerRead();
    await stale.catch(() => {});
    await created;
    expect(goals()?.map((g) => g.id)).toEqual(["g1", "g2"]);
  });

  it("a deleted goal leaves the cached list", async () => {
    answer = (call) => (call.init.method === "DELETE" ? json({ ok: true }) : json([]));
    expect(await deleteGoal(ctx, "g1")).toBe(true);
    expect(goals()).toEqual([]);
  });
});
