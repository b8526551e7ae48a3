// The request function every service call goes through.

import { ApiError } from "./apiError";
import { apiUrl } from "./origin";
import { platformFetch, type PlatformResponse } from "./platformFetch";
import { randomUuid } from "./uuid";
import { forgetAnswer, keepAnswer, keptAnswer } from "./validatedReads";

export { ApiError, isApiError, NETWORK_ERROR_MESSAGE } from "./apiError";
export { qs, type QueryValue } from "./queryString";

export type HttpMethod = "GET" | "POST" | "PUT" | "PATCH" | "DELETE";

function makeClientId(): string {
  return randomUuid() ?? `c-${Date.now()}-${Math.floor(Math.random() * 1e9)}`;
}

/**
 * This run's client id, sent as "x-client-id" with every request. The service stamps the change
 * notices a request causes with it, so a window can recognise its own changes. Never persisted.
 */
export const clientId: string = makeClientId();

/** UTC minus local time in minutes (negative east of UTC), read now. */
export function tzOffset(): number {
  return new Date().getTimezoneOffset();
}

/**
 * The platform's IANA time zone (e.g. "Europe/Berlin"), read now, or undefined where the platform
 * does not tell. Sent as "x-time-zone" so the service can follow daylight-saving changes when it
 * schedules the next occurrence of a repeating task; `tzOffset` alone is only today's offset.
 */
export function currentTimeZone(): string | undefined {
  try {
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    return typeof zone === "string" && zone !== "" ? zone : undefined;
  } catch {
    return undefined;
  }
}

interface ErrorEnvelope {
  code?: unknown;
  message?: unknown;
  details?: unknown;
}

function envelopeOf(data: unknown): ErrorEnvelope {
  if (data && typeof data === "object" && "error" in data) {
    const inner = (data as { error: unknown }).error;
    if (inner && typeof inner === "object") return inner as ErrorEnvelope;
  }
  return {};
}

function parseJson(text: string): unknown {
  if (text === "") return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    // A proxy's HTML page during a redeploy, or any other non-JSON body: no data.
    return undefined;
  }
}

/** What a few calls add: headers of their own, and the upload's progress (long imports). */
export interface RequestOptions {
  headers?: Record<string, string>;
  onUploadProgress?: (sent: number, total: number) => void;
}

/** A client id that stands in for this run's while a call made through `asClient` starts. */
let clientIdOverride: string | null = null;

/**
 * Starts `call` with requests sent under another client id (the test hook's writes, which stand
 * for another device of the same account, so their change notices reach this window). The id is
 * read when a request starts, so only requests `call` starts before it returns carry it.
 */
export function asClient<T>(id: string, call: () => T): T {
  const previous = clientIdOverride;
  clientIdOverride = id;
  try {
    return call();
  } finally {
    clientIdOverride = previous;
  }
}

/** The headers every request carries: the client id and, where known, the time zone. */
export function standardHeaders(): Record<string, string> {
  const headers: Record<string, string> = { "x-client-id": clientIdOverride ?? clientId };
  const zone = currentTimeZone();
  if (zone) headers["x-time-zone"] = zone;
  return headers;
}

/** The service's error envelope of a failed answer as an `ApiError`. */
export function apiErrorOf(response: PlatformResponse, text: string): ApiError {
  const envelope = envelopeOf(parseJson(text));
  return new ApiError(
    response.status,
    typeof envelope.code === "string" && envelope.code ? envelope.code : "ERROR",
    typeof envelope.message === "string" ? envelope.message : response.statusText,
    envelope.details,
  );
}

/**
 * Calls the service at the API path (after "/api", optionally with a `qs` query string).
 * `body` is sent as JSON whenever the argument is given, null included. Resolves with the parsed
 * JSON result, or undefined for 204 and for empty or non-JSON bodies. Rejects with `ApiError`.
 */
export async function request<T = unknown>(
  method: HttpMethod,
  path: string,
  body?: unknown,
  options: RequestOptions = {},
): Promise<T> {
  const hasBody = body !== undefined;
  const headers: Record<string, string> = { ...standardHeaders(), ...options.headers };
  if (hasBody) headers["content-type"] = "application/json";
  const bodyText = hasBody ? JSON.stringify(body) : undefined;
  const url = apiUrl(path);
  // A read answered before with a validator is asked for again only if it changed.
  const kept = method === "GET" ? keptAnswer(url) : undefined;
  if (kept) headers["if-none-match"] = kept.etag;

  let response: PlatformResponse;
  let text: string;
  try {
    response = await platformFetch(url, {
      method,
      headers,
      body: bodyText,
      onUploadProgress: options.onUploadProgress,
    });
    if (response.status === 204) return undefined as T;
    // A body that cannot be read to its end means the response never fully arrived.
    text = await response.text();
  } catch {
    throw ApiError.network();
  }
  if (response.status === 304 && kept) return parseJson(kept.text) as T;
  if (method === "GET") {
    const etag = response.headers.get("etag");
    if (etag && response.status === 200) keepAnswer(url, etag, text);
    else forgetAnswer(url);
  }

  if (response.status < 200 || response.status > 299) throw apiErrorOf(response, text);
  return parseJson(text) as T;
}
