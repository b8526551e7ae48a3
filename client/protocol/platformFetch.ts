// One transport for every service call. Inside the desktop host the request is handed to the
// host command `api_request`, whose HTTP client owns the persistent cookie jar; elsewhere it is an
// ordinary fetch with credentials.

import { hostBridge } from "./hostBridge";

export interface PlatformRequest {
  method?: string;
  headers?: HeadersInit;
  body?: string | null;
}

/** What the request layer needs from a response: status, headers (case-insensitive) and text. */
export interface PlatformResponse {
  readonly status: number;
  readonly statusText: string;
  readonly headers: { get(name: string): string | null };
  text(): Promise<string>;
}

/** Arguments of the host command `api_request`. */
export interface ApiRequestArgs {
  method: string;
  url: string;
  headers: Record<string, string>;
  body: string | null;
}

/** Result of the host command `api_request`. */
export interface ApiRequestResult {
  status: number;
  headers: Record<string, string>;
  body: string;
}

function headerRecord(init: HeadersInit | undefined): Record<string, string> {
  const out: Record<string, string> = {};
  if (!init) return out;
  if (typeof Headers !== "undefined" && init instanceof Headers) {
    init.forEach((value, name) => {
      out[name] = value;
    });
  } else if (Array.isArray(init)) {
    for (const [name, value] of init) out[name] = value;
  } else {
    for (const [name, value] of Object.entries(init as Record<string, string>)) out[name] = value;
  }
  return out;
}

class HeaderLookup {
  private readonly byName = new Map<string, string>();

  constructor(headers: Record<string, string> | null | undefined) {
    for (const [name, value] of Object.entries(headers ?? {})) {
      this.byName.set(name.toLowerCase(), String(value));
    }
  }

  get(name: string): string | null {
    return this.byName.get(name.toLowerCase()) ?? null;
  }
}

function hostResponse(result: ApiRequestResult): PlatformResponse {
  if (!result || typeof result.status !== "number") {
    throw new TypeError("api_request returned no response");
  }
  const body = typeof result.body === "string" ? result.body : "";
  return {
    status: result.status,
    // The host's client does not report reason phrases.
    statusText: "",
    headers: new HeaderLookup(result.headers),
    text: () => Promise.resolve(body),
  };
}

/**
 * Sends one HTTP request and resolves with its response, whatever its status. Rejects only when
 * no response arrived (no connection, the host command failed).
 */
export async function platformFetch(
  url: string,
  init: PlatformRequest = {},
): Promise<PlatformResponse> {
  const bridge = hostBridge();
  if (bridge) {
    const args: ApiRequestArgs = {
      method: init.method ?? "GET",
      url,
      headers: headerRecord(init.headers),
      body: typeof init.body === "string" ? init.body : null,
    };
    return hostResponse(await bridge.invoke<ApiRequestResult>("api_request", { ...args }));
  }
  return fetch(url, {
    method: init.method ?? "GET",
    headers: init.headers,
    body: init.body ?? undefined,
    credentials: "include",
  });
}
