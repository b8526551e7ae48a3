import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ApiRequestResult } from "./platformFetch";
import {
  FAKE_SERVICE_ORIGIN,
  freshProtocol,
  installFakeFetch,
  installFakeHost,
  removeFakeHost,
  zoneHeader,
} from "./testing/fakeHost";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

afterEach(() => {
  removeFakeHost();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("request through the desktop host", () => {
  let host: ReturnType<typeof installFakeHost>;
  let p: Awaited<ReturnType<typeof freshProtocol>>;

  beforeEach(async () => {
    host = installFakeHost();
    p = await freshProtocol();
  });

  it.each([
    ["no body", ["GET", "/tasks"], null, false],
    ["a null body", ["POST", "/x", null], "null", true],
    ["an object body", ["PATCH", "/x", { a: null, b: [1, "é"] }], '{"a":null,"b":[1,"é"]}', true],
    ["an empty-string body", ["PUT", "/x", ""], '""', true],
    ["a false body", ["POST", "/x", false], "false", true],
    ["a zero body", ["POST", "/x", 0], "0", true],
    ["an explicitly undefined body", ["POST", "/x", undefined], null, false],
  ] as const)("with %s sends the exact request", async (_name, args, body, json) => {
    const [method, path, ...rest] = args;
    await p.request(method, path, ...(rest as [unknown?]));
    expect(host.commands).toEqual(["api_request"]);
    expect(host.calls).toEqual([
      {
        method,
        url: `${FAKE_SERVICE_ORIGIN}/api${path}`,
        headers: json
          ? { "x-client-id": p.clientId, ...zoneHeader(p), "content-type": "application/json" }
          : { "x-client-id": p.clientId, ...zoneHeader(p) },
        body,
      },
    ]);
  });

  it("the test hook's calls carry a client id of their own; the interface's keep theirs", async () => {
    localStorage.setItem("tuvo:debug-protocol", "1");
    try {
      vi.resetModules();
      const own = await import("./index");
      const { installProtocolDebugHook } = await import("./debugHook");
      expect(installProtocolDebugHook()).toBe(true);
      const hook = window.__tuvoProtocol!;
      // Started together, interleaved: each request keeps the id it started with.
      await Promise.all([
        hook.api.listTree(),
        own.request("GET", "/mine"),
        hook.request("GET", "/hooks"),
        own.api.listTree(),
      ]);
      const ids = host.calls.map((c) => c.headers["x-client-id"]);
      expect(ids).toEqual([
        `${own.clientId}-hook`,
        own.clientId,
        `${own.clientId}-hook`,
        own.clientId,
      ]);
      expect(hook.clientId).toBe(own.clientId);
    } finally {
      localStorage.removeItem("tuvo:debug-protocol");
      delete window.__tuvoProtocol;
    }
  });

  it("names the platform's time zone, and sends none where the platform cannot tell", async () => {
    await p.request("GET", "/x");
    expect(host.calls[0].headers["x-time-zone"]).toBe(
      Intl.DateTimeFormat().resolvedOptions().timeZone,
    );
    const spy = vi.spyOn(Intl, "DateTimeFormat").mockImplementation(() => {
      throw new RangeError("no zone data");
    });
    try {
      await p.request("GET", "/y");
      expect(host.calls[1].headers).not.toHaveProperty("x-time-zone");
    } finally {
      spy.mockRestore();
    }
  });

  it("sends a per-run UUID as the client id", () => {
    expect(p.clientId).toMatch(UUID);
  });

  it.each<[string, ApiRequestResult, unknown]>([
    ["JSON", { status: 200, headers: {}, body: '[{"id":"t1"}]' }, [{ id: "t1" }]],
    ["JSON with a 201", { status: 201, headers: {}, body: '{"id":"l1"}' }, { id: "l1" }],
    ["JSON null", { status: 200, headers: {}, body: "null" }, null],
    ["an empty body", { status: 200, headers: {}, body: "" }, undefined],
    ["an HTML body", { status: 200, headers: {}, body: "<html>hi</html>" }, undefined],
    ["a 204 with stray text", { status: 204, headers: {}, body: "junk" }, undefined],
  ])("answers %s", async (_name, reply, expected) => {
    host.reply(() => reply);
    await expect(p.request("GET", "/x")).resolves.toEqual(expected);
  });

  it.each<[string, ApiRequestResult, [number, string, string, unknown]]>([
    [
      "a full envelope",
      {
        status: 422,
        headers: {},
        body: '{"error":{"code":"INVALID","message":"Title is required","details":{"field":"title"}}}',
      },
      [422, "INVALID", "Title is required", { field: "title" }],
    ],
    [
      "an envelope with only a message",
      { status: 401, headers: {}, body: '{"error":{"message":"Invalid email or password"}}' },
      [401, "ERROR", "Invalid email or password", undefined],
    ],
    [
      "an envelope with only a code (no status text through the host)",
      { status: 409, headers: {}, body: '{"error":{"code":"CONFLICT"}}' },
      [409, "CONFLICT", "", undefined],
    ],
    [
      "a 503 HTML page",
      { status: 503, headers: {}, body: "<html>Service Unavailable</html>" },
      [503, "ERROR", "", undefined],
    ],
    ["an empty 500", { status: 500, headers: {}, body: "" }, [500, "ERROR", "", undefined]],
    [
      "other JSON",
      { status: 404, headers: {}, body: '{"message":"nope"}' },
      [404, "ERROR", "", undefined],
    ],
    [
      "a non-object error member",
      { status: 400, headers: {}, body: '{"error":"bad"}' },
      [400, "ERROR", "", undefined],
    ],
    [
      "a 3xx that was not followed",
      { status: 304, headers: {}, body: "" },
      [304, "ERROR", "", undefined],
    ],
  ])("turns %s into an ApiError", async (_name, reply, [status, code, message, details]) => {
    host.reply(() => reply);
    const error = await p.request("GET", "/x").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(p.ApiError);
    expect(error).toBeInstanceOf(Error);
    expect(error).toMatchObject({ status, code, message, name: "ApiError" });
    expect((error as InstanceType<typeof p.ApiError>).details).toEqual(details);
  });

  it.each<[string, () => Promise<ApiRequestResult>]>([
    ["the command rejects with a string", () => Promise.reject("connection refused")],
    ["the command rejects with an Error", () => Promise.reject(new Error("dns"))],
    ["the command answers nothing", () => Promise.resolve(null as unknown as ApiRequestResult)],
    [
      "the command answers no status",
      () => Promise.resolve({ body: "" } as unknown as ApiRequestResult),
    ],
  ])("reports a network error when %s", async (_name, reply) => {
    host.reply(reply);
    const error = await p.request("POST", "/tasks", { title: "x" }).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(p.ApiError);
    expect(error).toMatchObject({
      status: 0,
      code: "NETWORK",
      message: "Network request failed",
    });
  });
});

describe("request in a browser served by the service", () => {
  it("fetches same-origin with credentials and the same headers and body", async () => {
    const calls = installFakeFetch();
    const p = await freshProtocol();
    await p.request("POST", "/tasks/reorder", { ids: ["a"] });
    await p.request("DELETE", "/lists/l1");
    expect(calls).toEqual([
      {
        url: "/api/tasks/reorder",
        init: {
          method: "POST",
          headers: {
            "x-client-id": p.clientId,
            ...zoneHeader(p),
            "content-type": "application/json",
          },
          body: '{"ids":["a"]}',
          credentials: "include",
        },
      },
      {
        url: "/api/lists/l1",
        init: {
          method: "DELETE",
          headers: { "x-client-id": p.clientId, ...zoneHeader(p) },
          body: undefined,
          credentials: "include",
        },
      },
    ]);
  });

  it.each<[string, () => Response, [number, string, string]]>([
    [
      "an envelope with only a code",
      () => new Response('{"error":{"code":"CONFLICT"}}', { status: 409, statusText: "Conflict" }),
      [409, "CONFLICT", "Conflict"],
    ],
    [
      "a 503 HTML page",
      () => new Response("<html/>", { status: 503, statusText: "Service Unavailable" }),
      [503, "ERROR", "Service Unavailable"],
    ],
  ])("uses the status text for %s", async (_name, respond, [status, code, message]) => {
    installFakeFetch(respond);
    const p = await freshProtocol();
    await expect(p.request("GET", "/x")).rejects.toMatchObject({ status, code, message });
  });

  it("does not read the body of a 204", async () => {
    const text = vi.fn(async () => "");
    installFakeFetch(
      () => ({ status: 204, statusText: "", headers: new Headers(), text }) as unknown as Response,
    );
    const p = await freshProtocol();
    await expect(p.request("DELETE", "/x")).resolves.toBeUndefined();
    expect(text).not.toHaveBeenCalled();
  });

  it.each<[string, () => Response | Promise<Response>]>([
    ["fetch rejects", () => Promise.reject(new TypeError("Failed to fetch"))],
    [
      "the body breaks off while reading",
      () =>
        ({
          status: 200,
          statusText: "OK",
          headers: new Headers(),
          text: () => Promise.reject(new TypeError("network error")),
        }) as unknown as Response,
    ],
  ])("reports a network error when %s", async (_name, respond) => {
    installFakeFetch(respond);
    const p = await freshProtocol();
    await expect(p.request("GET", "/auth/me")).rejects.toMatchObject({
      status: 0,
      code: "NETWORK",
      message: "Network request failed",
    });
  });
});

describe("clientId", () => {
  it("falls back to c-<ms>-<random> without a UUID source", async () => {
    vi.stubGlobal("crypto", undefined);
    vi.spyOn(Date, "now").mockReturnValue(1_750_000_000_000);
    vi.spyOn(Math, "random").mockReturnValue(0.123456789);
    const p = await freshProtocol();
    expect(p.clientId).toBe("c-1750000000000-123456789");
  });

  it("is new for every load", async () => {
    const first = (await freshProtocol()).clientId;
    const second = (await freshProtocol()).clientId;
    expect(first).not.toBe(second);
  });
});

describe("tzOffset", () => {
  it("reads UTC minus local time at call time", async () => {
    const p = await freshProtocol();
    const offset = vi.spyOn(Date.prototype, "getTimezoneOffset").mockReturnValue(-330);
    expect(p.tzOffset()).toBe(-330);
    offset.mockReturnValue(300);
    expect(p.tzOffset()).toBe(300);
  });
});
