import { afterEach, describe, expect, it } from "vitest";
import { freshProtocol, installFakeHost, removeFakeHost, setDocumentUrl } from "./testing/fakeHost";

const BUILT_ORIGIN = "http://127.0.0.1:8787"; // __SERVICE_ORIGIN__ in the test build

afterEach(() => {
  removeFakeHost();
  setDocumentUrl("http://localhost:3000/");
});

describe("service origin", () => {
  it.each<[string, string | null | undefined, string]>([
    ["the bridge's origin wins", "http://10.1.2.3:9000", "http://10.1.2.3:9000"],
    ["a trailing slash is dropped", "https://tuvo.example/", "https://tuvo.example"],
    ["the build setting without a bridge origin", null, BUILT_ORIGIN],
    ["the build setting when the bridge's is empty", "", BUILT_ORIGIN],
  ])("%s", async (_name, bridgeOrigin, expected) => {
    installFakeHost({ serviceOrigin: bridgeOrigin });
    const p = await freshProtocol();
    expect(p.PROD_ORIGIN).toBe(expected);
  });

  it("is the build setting in a browser", async () => {
    const p = await freshProtocol();
    expect(p.PROD_ORIGIN).toBe(BUILT_ORIGIN);
  });
});

describe("shell detection and API origin", () => {
  it.each<[string, { bridge: boolean; document: string; service?: string }, boolean]>([
    ["host document on its own scheme", { bridge: true, document: "tuvo://app/index.html" }, true],
    ["host document on localhost", { bridge: true, document: "http://localhost:3000/" }, true],
    [
      "shell showing a page of the service (with a port)",
      { bridge: true, document: "http://127.0.0.1:8787/lists/x" },
      false,
    ],
    [
      "shell showing a page of a service subdomain",
      { bridge: true, document: "https://app.tuvo.example/", service: "https://tuvo.example" },
      false,
    ],
    ["browser on the service", { bridge: false, document: "http://127.0.0.1:8787/" }, false],
    ["browser elsewhere", { bridge: false, document: "http://localhost:5173/" }, false],
  ])("%s", async (_name, { bridge, document, service }, bundled) => {
    setDocumentUrl(document);
    if (bridge) installFakeHost({ serviceOrigin: service ?? BUILT_ORIGIN });
    const p = await freshProtocol();
    expect(p.isDesktopHost()).toBe(bridge);
    expect(p.isBundledShell()).toBe(bundled);
    expect(p.API_ORIGIN).toBe(bundled ? (service ?? BUILT_ORIGIN) : "");
  });

  it("ignores a bridge global without invoke", async () => {
    window.__TUVO_HOST__ = { serviceOrigin: "http://x" } as unknown as typeof window.__TUVO_HOST__;
    const p = await freshProtocol();
    expect(p.isDesktopHost()).toBe(false);
    expect(p.PROD_ORIGIN).toBe(BUILT_ORIGIN);
  });

  it("keeps API_ORIGIN fixed once loaded", async () => {
    installFakeHost();
    const p = await freshProtocol();
    const before = p.API_ORIGIN;
    removeFakeHost();
    expect(p.API_ORIGIN).toBe(before);
    expect(p.apiUrl("/auth/me")).toBe(`${before}/api/auth/me`);
  });
});

describe("URLs", () => {
  it.each<[string, string, string]>([
    ["API path", "/tasks/tree?scope=list", "http://127.0.0.1:8787/api/tasks/tree?scope=list"],
    ["root API path", "/", "http://127.0.0.1:8787/api/"],
  ])("apiUrl of %s in the host", async (_name, path, expected) => {
    installFakeHost({ serviceOrigin: BUILT_ORIGIN });
    const p = await freshProtocol();
    expect(p.apiUrl(path)).toBe(expected);
  });

  it("apiUrl is same-origin in a browser", async () => {
    const p = await freshProtocol();
    expect(p.apiUrl("/auth/me")).toBe("/api/auth/me");
  });

  it.each<[string, string, string, string]>([
    [
      "a service path",
      "/api/attachments/a1",
      "http://127.0.0.1:8787/api/attachments/a1",
      "/api/attachments/a1",
    ],
    [
      "an absolute URL",
      "https://cdn.example/x.png",
      "https://cdn.example/x.png",
      "https://cdn.example/x.png",
    ],
    [
      "a data URL",
      "data:image/png;base64,AAAA",
      "data:image/png;base64,AAAA",
      "data:image/png;base64,AAAA",
    ],
    ["a blob URL", "blob:tuvo://app/1234", "blob:tuvo://app/1234", "blob:tuvo://app/1234"],
  ])("resourceUrl of %s", async (_name, input, inHost, inBrowser) => {
    const browser = await freshProtocol();
    expect(browser.resourceUrl(input)).toBe(inBrowser);
    installFakeHost({ serviceOrigin: BUILT_ORIGIN });
    const desktop = await freshProtocol();
    expect(desktop.resourceUrl(input)).toBe(inHost);
  });
});
