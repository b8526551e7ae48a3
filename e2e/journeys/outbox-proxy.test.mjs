// The fault-injection run's tools on their own: the misbehaving proxy and the expected-state
// model, against a tiny in-process target.

import { after, before, test } from "../lib/journey.mjs";
import assert from "node:assert/strict";
import http from "node:http";
import { seededRandom, startFaultProxy } from "../lib/fault-proxy.mjs";
import { TaskModel, compareStates } from "../lib/outbox-model.mjs";

let target;
let applied = 0;

before(async () => {
  target = http.createServer((req, res) => {
    req.resume();
    req.on("end", () => {
      applied += 1;
      res.writeHead(200, { "content-type": "application/json" });
      res.end('{"ok":true}');
    });
  });
  await new Promise((resolve) => target.listen(0, "127.0.0.1", resolve));
});
after(() => new Promise((resolve) => target.close(resolve)));

async function send(origin, method, path) {
  try {
    const res = await fetch(`${origin}${path}`, { method, body: method === "GET" ? undefined : "{}" });
    return res.status;
  } catch {
    return "dropped";
  }
}

test("the proxy answers 503 without forwarding, drops answers after forwarding, passes the rest", async () => {
  const proxy = await startFaultProxy({
    target: `http://127.0.0.1:${target.address().port}`,
    random: seededRandom(3),
    unavailableRate: 0.3,
    lostAnswerRate: 0.3,
  });
  try {
    applied = 0;
    const outcomes = [];
    for (let i = 0; i < 60; i++) outcomes.push(await send(proxy.origin, "POST", "/api/tasks"));
    const count = (v) => outcomes.filter((o) => o === v).length;
    assert.equal(count(503), proxy.stats.unavailable);
    assert.equal(count("dropped"), proxy.stats.lostAnswers);
    assert.equal(count(200) + count("dropped"), applied, "dropped answers were applied first");
    assert.ok(proxy.stats.unavailable > 5 && proxy.stats.lostAnswers > 5);

    assert.equal(await send(proxy.origin, "GET", "/api/tasks"), 200, "reads are never faulted");
    proxy.setFaulty(false);
    for (let i = 0; i < 10; i++) assert.equal(await send(proxy.origin, "POST", "/api/tasks"), 200);
  } finally {
    await proxy.close();
  }
});

test("the model expects the last change and counts what went missing or doubled", () => {
  const model = new TaskModel(seededRandom(9), "list");
  const ops = Array.from({ length: 200 }, () => model.next("m"));
  assert.equal(ops.length, 200);
  assert.ok(model.counts.deleteTask > 0 && model.counts.createSubtask > 0);
  const rows = [...model.tasks].map(([id, t]) => [id, { ...t }]);
  assert.deepEqual(compareStates(model, rows), { lost: [], duplicates: 0, present: rows.length, expected: rows.length });

  const [firstId, first] = rows[0];
  const deleted = [...model.created].find((id) => !model.tasks.has(id));
  const broken = [
    ...rows.slice(1),
    [firstId, { ...first, title: "stale" }],
    [deleted, { title: "ghost", parentTaskId: null, completed: false }],
    ["foreign", { title: rows[1][1].title, parentTaskId: null, completed: false }],
  ];
  const result = compareStates(model, broken);
  assert.equal(result.lost.length, 2);
  assert.equal(result.duplicates, 2, "an unknown id, and a title seen twice");
});
