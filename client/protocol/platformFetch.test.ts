import { afterEach, describe, expect, it, vi } from "vitest";
import { platformFetch } from "./platformFetch";
import { installFakeFetch, installFakeHost, removeFakeHost } from "./testing/fakeHost";

afterEach(() => {
  removeFakeHost();
  vi.unstubAllGlobals();
});

describe("platformFetch through the host", () => {
  it.each<[string, RequestInit & { body?: string | null }, object]>([
    ["defaults to GET with no headers and no body", {}, { method: "GET", headers: {}, body: null }],
    [
      "copies a plain header record",
      { method: "POST", headers: { "X-A": "1" }, body: "{}" },
      { method: "POST", headers: { "X-A": "1" }, body: "{}" },
    ],
    [
      "copies a Headers object",
      { method: "PUT", headers: new Headers({ "X-B": "2" }), body: "" },
      { method: "PUT", headers: { "x-b": "2" }, body: "" },
    ],
    [
      "copies header pairs",
      { method: "DELETE", headers: [["X-C", "3"]] },
      { method: "DELETE", headers: { "X-C": "3" }, body: null },
    ],
  ])("%s", async (_name, init, sent) => {
    const host = installFakeHost();
    await platformFetch("http://svc.test/api/x", init as never);
    expect(host.calls).toEqual([{ url: "http://svc.test/api/x", ...sent }]);
  });

  it("does not pass the credentials option to the host", async () => {
    const host = installFakeHost();
    await platformFetch("http://svc.test/api/x", { credentials: "omit" } as never);
    expect(Object.keys(host.calls[0]).sort()).toEqual(["body", "headers", "method", "url"]);
  });

  it("exposes status, case-insensitive headers and the text body", async () => {
    const host = installFakeHost();
    host.reply(() => ({ status: 418, headers: { "content-type": "text/plain" }, body: "teapot" }));
    const response = await platformFetch("http://svc.test/api/x");
    expect(response.status).toBe(418);
    expect(response.statusText).toBe("");
    expect(response.headers.get("Content-Type")).toBe("text/plain");
    expect(response.headers.get("x-missing")).toBeNull();
    await expect(response.text()).resolves.toBe("teapot");
  });

  it("propagates a rejection of the command", async () => {
    const host = installFakeHost();
    host.reply(() => Promise.reject("error sending request"));
    await expect(platformFetch("http://svc.test/api/x")).rejects.toBe("error sending request");
  });
});

describe("platformFetch in a browser", () => {
  it("uses fetch with credentials included", async () => {
    const calls = installFakeFetch(() => new Response("hi", { status: 201 }));
    const response = await platformFetch("/api/x", { method: "POST", body: "1" });
    expect(calls).toEqual([
      {
        url: "/api/x",
        init: { method: "POST", headers: undefined, body: "1", credentials: "include" },
      },
    ]);
    expect(response.status).toBe(201);
    await expect(response.text()).resolves.toBe("hi");
  });
});
