// Whether a newer build of the interface is published at its own origin: "/version.json"
// ({version, sha, date}) read with caching defeated. A newer build exists only when both build
// identifiers are known and differ; then its page and up to 24 of its scripts, styles and fonts
// are fetched ahead, so the restart finds them.

export interface BuildInfo {
  version: string;
  sha: string;
  date: string;
}

export type UpdateCheck =
  | { kind: "latest" }
  | { kind: "error" }
  | { kind: "downloading"; next: BuildInfo }
  | { kind: "ready"; next: BuildInfo };

/** The build stamp compiled in: "<commit>-<ISO time>" (or just the time). */
export function parseStamp(stamp: string, version: string): BuildInfo {
  const sha = /^([0-9a-f]{4,40})-\d{4}-/i.exec(stamp)?.[1] ?? "";
  const date = /(\d{4}-\d{2}-\d{2})/.exec(stamp)?.[1] ?? "";
  return { version, sha, date };
}

export const RUNNING_BUILD: BuildInfo = parseStamp(
  typeof __BUILD_STAMP__ === "string" ? __BUILD_STAMP__ : "",
  typeof __APP_VERSION__ === "string" ? __APP_VERSION__ : "",
);

const MAX_PREFETCH = 24;

export function isNewer(running: BuildInfo, published: BuildInfo): boolean {
  return running.sha !== "" && published.sha !== "" && running.sha !== published.sha;
}

/** The script, style-sheet and font addresses a page references, at most 24. */
export function referencedAssets(html: string): string[] {
  const out = new Set<string>();
  const pattern = /(?:src|href)\s*=\s*["']([^"']+\.(?:js|mjs|css|woff2?|ttf|otf))["']/gi;
  for (const match of html.matchAll(pattern)) {
    out.add(match[1]);
    if (out.size === MAX_PREFETCH) break;
  }
  return [...out];
}

export function updateReadyText(running: BuildInfo, next: BuildInfo): string {
  return next.version && next.version !== running.version
    ? `Update ready — version ${next.version}`
    : "Update ready";
}

export function restartLabel(running: BuildInfo, next: BuildInfo): string {
  return next.version && next.version !== running.version
    ? `Restart to update to version ${next.version}`
    : "Restart to update to the latest build";
}

function readInfo(value: unknown): BuildInfo | null {
  if (!value || typeof value !== "object") return null;
  const v = value as Record<string, unknown>;
  const text = (key: string) => (typeof v[key] === "string" ? (v[key] as string) : "");
  return { version: text("version"), sha: text("sha"), date: text("date") };
}

export async function checkForUpdate(
  running: BuildInfo,
  onProgress: (state: UpdateCheck) => void = () => {},
  fetcher: typeof fetch = (input, init) => fetch(input, init),
): Promise<UpdateCheck> {
  let published: BuildInfo | null;
  try {
    const response = await fetcher(`/version.json?t=${Date.now()}`, { cache: "no-store" });
    if (!response.ok) return { kind: "error" };
    published = readInfo(await response.json());
  } catch {
    return { kind: "error" };
  }
  if (!published) return { kind: "error" };
  if (!isNewer(running, published)) return { kind: "latest" };
  onProgress({ kind: "downloading", next: published });
  try {
    const page = await fetcher("/index.html", { cache: "reload" });
    const html = page.ok ? await page.text() : "";
    await Promise.all(
      referencedAssets(html).map((address) =>
        fetcher(address, { cache: "reload" }).catch(() => undefined),
      ),
    );
  } catch {
    // Prefetching is a courtesy: the restart fetches whatever is missing.
  }
  return { kind: "ready", next: published };
}
