import { afterEach, describe, expect, it, vi } from "vitest";
import { freshProtocol, installFakeFetch } from "./testing/fakeHost";
import { KEPT_BYTES, forgetAnswers, keepAnswer, keptAnswer } from "./validatedReads";

afterEach(() => {
  vi.unstubAllGlobals();
  forgetAnswers();
});

const json = (status: number, value: unknown, etag?: string) =>
  new Response(status === 304 ? null : JSON.stringify(value), {
    status,
    headers: etag ? { etag, "content-type": "application/json" } : {},
  });

describe("validated reads", () => {
  it("sends the kept validator and takes a 304 as the kept answer", async () => {
    const p = await freshProtocol();
    const answers = [
      json(200, [{ id: "t1" }], 'W/"a"'),
      json(304, null, 'W/"a"'),
      json(200, [{ id: "t1" }, { id: "t2" }], 'W/"b"'),
      json(304, null, 'W/"b"'),
    ];
    const calls = installFakeFetch(() => answers.shift()!);
    const reads = [];
    for (let i = 0; i < 4; i++) reads.push(await p.request("GET", "/tasks/tree"));
    const sent = calls.map((c) => (c.init.headers as Record<string, string>)["if-none-match"]);
    expect(sent).toEqual([undefined, 'W/"a"', 'W/"a"', 'W/"b"']);
    expect(reads).toEqual([
      [{ id: "t1" }],
      [{ id: "t1" }],
      [{ id: "t1" }, { id: "t2" }],
      [{ id: "t1" }, { id: "t2" }],
    ]);
  });

  it("keeps nothing for writes, unvalidated reads and errors", async () => {
    const p = await freshProtocol();
    const answers = [
      json(200, { ok: true }, 'W/"w"'), // a write's answer
      json(200, [1], undefined), // a read without a validator
      json(200, [2], 'W/"r"'),
      json(404, { error: { message: "Not found." } }, undefined), // the read gone: forgotten
      json(200, [3], undefined),
    ];
    const calls = installFakeFetch(() => answers.shift()!);
    await p.request("POST", "/tasks", { title: "x" });
    await p.request("GET", "/labels");
    await p.request("GET", "/tasks/tree");
    await expect(p.request("GET", "/tasks/tree")).rejects.toMatchObject({ status: 404 });
    await p.request("GET", "/tasks/tree");
    const sent = calls.map((c) => (c.init.headers as Record<string, string>)["if-none-match"]);
    expect(sent).toEqual([undefined, undefined, undefined, 'W/"r"', undefined]);
  });

  it("holds at most its bound of text, dropping the least recently used", () => {
    const third = "x".repeat(Math.floor(KEPT_BYTES / 3));
    keepAnswer("/a", "1", third);
    keepAnswer("/b", "2", third);
    keepAnswer("/c", "3", third);
    keptAnswer("/a"); // used again: now the newest
    keepAnswer("/d", "4", third);
    expect(keptAnswer("/b")).toBeUndefined();
    expect(keptAnswer("/a")?.etag).toBe("1");
    expect(keptAnswer("/c")?.etag).toBe("3");
    expect(keptAnswer("/d")?.etag).toBe("4");
    keepAnswer("/huge", "5", "x".repeat(KEPT_BYTES + 1));
    expect(keptAnswer("/huge")).toBeUndefined();
  });
});
