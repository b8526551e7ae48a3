import { describe, expect, it } from "vitest";
import {
  checkForUpdate,
  isNewer,
  parseStamp,
  referencedAssets,
  restartLabel,
  updateReadyText,
} from "./updateCheck";

const running = parseStamp("abc1234-2026-01-02T10:00:00.000Z", "1.0.8");

function fetcher(pages: Record<string, unknown>) {
  const asked: string[] = [];
  const fn = ((input: RequestInfo | URL) => {
    const url = String(input);
    asked.push(url);
    const key = Object.keys(pages).find((k) => url.startsWith(k));
    if (key === undefined) return Promise.resolve(new Response("", { status: 404 }));
    const body = pages[key];
    return Promise.resolve(
      new Response(typeof body === "string" ? body : JSON.stringify(body), { status: 200 }),
    );
  }) as typeof fetch;
  return { fn, asked };
}

describe("checking for updates", () => {
  it("reads the build stamp", () => {
    expect(running).toEqual({ version: "1.0.8", sha: "abc1234", date: "2026-01-02" });
    expect(parseStamp("2026-01-02T10:00:00.000Z", "1.0.8").sha).toBe("");
  });

  it("finds a newer build only when both identifiers are known and differ", () => {
    const other = { version: "1.0.8", sha: "def5678", date: "" };
    expect(isNewer(running, other)).toBe(true);
    expect(isNewer(running, { ...other, sha: "abc1234" })).toBe(false);
    expect(isNewer(running, { ...other, sha: "" })).toBe(false);
    expect(isNewer({ ...running, sha: "" }, other)).toBe(false);
  });

  it("words the ready state by whether the version changed", () => {
    const same = { version: "1.0.8", sha: "def5678", date: "2026-02-01" };
    const next = { ...same, version: "1.1.0" };
    expect(updateReadyText(running, same)).toBe("Update ready");
    expect(updateReadyText(running, next)).toBe("Update ready — version 1.1.0");
    expect(restartLabel(running, same)).toBe("Restart to update to the latest build");
    expect(restartLabel(running, next)).toBe("Restart to update to version 1.1.0");
  });

  it("lists at most 24 scripts, styles and fonts of the new page", () => {
    const html =
      '<link href="/assets/a.css"><script src="/assets/b.js"></script><img src="/x.png">' +
      Array.from({ length: 30 }, (_, i) => `<link href="/f${i}.woff2">`).join("");
    const assets = referencedAssets(html);
    expect(assets.slice(0, 2)).toEqual(["/assets/a.css", "/assets/b.js"]);
    expect(assets).toHaveLength(24);
  });

  it("fetches the new page and its files ahead, defeating caches", async () => {
    const { fn, asked } = fetcher({
      "/version.json?t=": { version: "1.0.8", sha: "def5678", date: "2026-02-01" },
      "/index.html": '<script src="/assets/new.js"></script>',
      "/assets/new.js": "",
    });
    const states: string[] = [];
    const result = await checkForUpdate(running, (s) => states.push(s.kind), fn);
    expect(result).toEqual({
      kind: "ready",
      next: { version: "1.0.8", sha: "def5678", date: "2026-02-01" },
    });
    expect(states).toEqual(["downloading"]);
    expect(asked).toEqual([
      expect.stringMatching(/^\/version\.json\?t=\d+$/),
      "/index.html",
      "/assets/new.js",
    ]);
  });

  it("reports the latest version, and an unreadable answer as an error", async () => {
    expect(
      await checkForUpdate(running, undefined, fetcher({ "/version.json": { sha: "abc1234" } }).fn),
    ).toEqual({ kind: "latest" });
    expect(await checkForUpdate(running, undefined, fetcher({}).fn)).toEqual({ kind: "error" });
    expect(
      await checkForUpdate(running, undefined, fetcher({ "/version.json": "not json" }).fn),
    ).toEqual({ kind: "error" });
  });
});
