// Test doubles for the two transports: a fake desktop-host bridge and a fake fetch. Each records
// exactly what was sent, so tests can compare method, URL, headers and body text.

import { vi } from "vitest";
import type { ApiRequestArgs, ApiRequestResult } from "../platformFetch";

export const FAKE_SERVICE_ORIGIN = "http://svc.test:8787";

type HostReply = ApiRequestResult | Promise<ApiRequestResult>;

export interface FakeHost {
  readonly calls: ApiRequestArgs[];
  readonly commands: string[];
  reply(next: (args: ApiRequestArgs) => HostReply): void;
}

/**
 * Installs `window.__TUVO_HOST__`; the default reply is 200 with `{"ok":true}` (in base64 when the
 * call asks for `bodyEncoding` "base64", as the host answers then).
 */
export function installFakeHost(options: { serviceOrigin?: string | null } = {}): FakeHost {
  const calls: ApiRequestArgs[] = [];
  const commands: string[] = [];
  let respond: (args: ApiRequestArgs) => HostReply = (args) => ({
    status: 200,
    headers: { "content-type": "application/json" },
    body: args.bodyEncoding === "base64" ? btoa('{"ok":true}') : '{"ok":true}',
  });
  const serviceOrigin =
    options.serviceOrigin === undefined ? FAKE_SERVICE_ORIGIN : options.serviceOrigin;
  window.__TUVO_HOST__ = {
    ...(serviceOrigin === null ? {} : { serviceOrigin }),
    invoke: async <T>(command: string, args: Record<string, unknown>): Promise<T> => {
      commands.push(command);
      if (command !== "api_request") throw `unknown command ${command}`;
      const sent = structuredClone(args) as unknown as ApiRequestArgs;
      calls.push(sent);
      return (await respond(sent)) as T;
    },
  };
  return {
    calls,
    commands,
    reply(next) {
      respond = next;
    },
  };
}

export function removeFakeHost(): void {
  delete window.__TUVO_HOST__;
}

export interface FetchCall {
  url: string;
  init: RequestInit;
}

/** Replaces the global fetch; `respond` builds each response. */
export function installFakeFetch(
  respond: (call: FetchCall) => Response | Promise<Response> = () =>
    new Response('{"ok":true}', { status: 200 }),
): FetchCall[] {
  const calls: FetchCall[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit = {}) => {
      const call = { url, init };
      calls.push(call);
      return respond(call);
    }),
  );
  return calls;
}

/** Moves the test document to another address (its origin decides how the service is reached). */
export function setDocumentUrl(url: string): void {
  (globalThis as unknown as { jsdom: { reconfigure(o: { url: string }): void } }).jsdom.reconfigure(
    { url },
  );
}

/** Loads the protocol modules afresh, so values fixed at load see the current environment. */
export async function freshProtocol(): Promise<typeof import("../index")> {
  vi.resetModules();
  return import("../index");
}

/** The "x-time-zone" header every request carries where the platform names its zone. */
export function zoneHeader(p: { currentTimeZone(): string | undefined }): Record<string, string> {
  const zone = p.currentTimeZone();
  return zone ? { "x-time-zone": zone } : {};
}
