// A stand-in for the service's goal and task endpoints the goals page calls, answering the
// stubbed global fetch so the page runs through the real request layer. Progress is computed
// with the page's own rules (the service's), from the stand-in's tasks. `hold` keeps answers to
// matching requests back until released.

import type { Goal, KeyResult, Task } from "../../protocol";
import { goalRecord, keyResultRecord } from "../../protocol/testing/goalRecords";
import { installFakeFetch } from "../../protocol/testing/fakeHost";
import { goalProgress, metricProgress, shareProgress } from "../model/progress";

export interface GoalCall {
  method: string;
  path: string;
  body: unknown;
}

const json = (status: number, value: unknown) =>
  new Response(JSON.stringify(value), { status, headers: { "content-type": "application/json" } });

export function installGoalService(seed: { goals?: Goal[]; tasks?: Task[] } = {}) {
  const goals = new Map((seed.goals ?? []).map((g) => [g.id, structuredClone(g)]));
  const tasks = new Map((seed.tasks ?? []).map((t) => [t.id, { ...t }]));
  const calls: GoalCall[] = [];
  const holds: { match: RegExp; gate: Promise<void> }[] = [];
  const refusals: RegExp[] = [];
  let counter = 0;

  const computed = (goal: Goal): Goal => {
    const keyResults = goal.keyResults.map((kr): KeyResult => {
      if (kr.kind === "metric") {
        return { ...kr, progress: metricProgress(kr.startValue, kr.targetValue, kr.currentValue) };
      }
      if (kr.kind === "task") {
        const linked = kr.linkedTaskIds.flatMap((id) => {
          const t = tasks.get(id);
          return t ? [{ id, title: t.title, done: t.completedAt !== null }] : [];
        });
        const done = linked.filter((t) => t.done).length;
        return { ...kr, linkedTasks: linked, progress: shareProgress(done, linked.length) };
      }
      const inList = [...tasks.values()].filter((t) => t.listId === kr.linkedListId);
      const completed = inList.filter((t) => t.completedAt !== null).length;
      return {
        ...kr,
        listCompleted: completed,
        listTotal: inList.length,
        progress: shareProgress(completed, inList.length),
      };
    });
    return {
      ...goal,
      keyResults,
      progress: goalProgress(keyResults.map((kr) => kr.progress)),
      stats: { ...goal.stats, krCount: keyResults.length },
    };
  };
  const goalOf = (krId: string) =>
    [...goals.values()].find((g) => g.keyResults.some((k) => k.id === krId));

  async function answer(method: string, path: string, body: Record<string, unknown>) {
    let m: RegExpMatchArray | null;
    if (method === "GET" && path === "/api/goals")
      return json(200, [...goals.values()].map(computed));
    if (method === "GET" && path === "/api/goals/history") return json(200, {});
    if (method === "GET" && path === "/api/tasks") return json(200, [...tasks.values()]);
    if (method === "POST" && path === "/api/goals") {
      const goal = goalRecord({
        id: `new-${++counter}`,
        name: String(body.name),
        mode: (body.mode as Goal["mode"]) ?? "okr",
        description: String(body.description ?? ""),
        createdAt: new Date().toISOString(),
      });
      goals.set(goal.id, goal);
      return json(201, computed(goal));
    }
    if ((m = path.match(/^\/api\/goals\/([^/]+)$/)) && goals.has(m[1])) {
      const goal = goals.get(m[1])!;
      if (method === "DELETE") {
        goals.delete(goal.id);
        return json(200, { ok: true });
      }
      Object.assign(goal, body);
      return json(200, computed(goal));
    }
    if (method === "POST" && (m = path.match(/^\/api\/goals\/([^/]+)\/key-results$/))) {
      const goal = goals.get(m[1])!;
      goal.keyResults.push(
        keyResultRecord({ ...(body as Partial<KeyResult>), id: `kr-${++counter}` }),
      );
      return json(201, computed(goal));
    }
    if ((m = path.match(/^\/api\/key-results\/([^/]+)$/))) {
      const goal = goalOf(m[1])!;
      if (method === "DELETE") goal.keyResults = goal.keyResults.filter((k) => k.id !== m![1]);
      else
        Object.assign(
          goal.keyResults.find((k) => k.id === m![1])!,
          body,
        );
      return json(200, computed(goal));
    }
    if (method === "POST" && (m = path.match(/^\/api\/tasks\/([^/]+)\/complete$/))) {
      const task = tasks.get(m[1])!;
      task.completedAt = body.completed === false ? null : new Date().toISOString();
      return json(200, task);
    }
    return json(404, { error: { message: `no ${method} ${path}` } });
  }

  installFakeFetch(async ({ url, init }) => {
    const method = (init.method ?? "GET").toUpperCase();
    const path = new URL(url, "http://interface.test").pathname;
    const body = init.body ? (JSON.parse(String(init.body)) as Record<string, unknown>) : {};
    calls.push({ method, path, body });
    for (const hold of holds) if (hold.match.test(`${method} ${path}`)) await hold.gate;
    const refused = refusals.findIndex((match) => match.test(`${method} ${path}`));
    if (refused >= 0) {
      refusals.splice(refused, 1);
      return json(400, { error: { code: "INVALID_FIELD", message: "Refused." } });
    }
    return answer(method, path, body);
  });

  return {
    goals,
    tasks,
    calls,
    /** Keeps answers to requests matching "METHOD /path" back until the returned release runs. */
    hold(match: RegExp): () => void {
      let release!: () => void;
      const gate = new Promise<void>((resolve) => (release = resolve));
      holds.push({ match, gate });
      return release;
    },
    /** Refuses the next request matching "METHOD /path" with a 400. */
    refuseNext(match: RegExp): void {
      refusals.push(match);
    },
    writes: () => calls.filter((c) => c.method !== "GET"),
  };
}

export type GoalService = ReturnType<typeof installGoalService>;
