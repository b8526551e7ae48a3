// A stand-in for the service's timer, time and focus endpoints, answering the stubbed global fetch
// so components run through the real request layer. Each "METHOD /path" answer can be replaced;
// unknown routes answer 404. Every call is recorded.

import { installFakeFetch } from "../../../protocol/testing/fakeHost";

export interface TimeCall {
  method: string;
  path: string;
  query: URLSearchParams;
  body: unknown;
}

type Answer = unknown | ((call: TimeCall) => unknown);

/** An error answer: status and message. */
export class Fail {
  constructor(
    readonly status: number,
    readonly message = "",
  ) {}
}

export function installTimeService(answers: Record<string, Answer> = {}) {
  const routes = new Map<string, Answer>(
    Object.entries({
      "GET /api/timer": null,
      "GET /api/lists/tree": [],
      "GET /api/workspaces": [],
      ...answers,
    }),
  );
  const calls: TimeCall[] = [];
  installFakeFetch(async ({ url, init }) => {
    const parsed = new URL(url, "http://interface.test");
    const method = (init.method ?? "GET").toUpperCase();
    const text = typeof init.body === "string" ? init.body : null;
    const call: TimeCall = {
      method,
      path: parsed.pathname,
      query: parsed.searchParams,
      body: text ? JSON.parse(text) : null,
    };
    calls.push(call);
    const key = `${method} ${parsed.pathname}`;
    if (!routes.has(key)) {
      return new Response(JSON.stringify({ error: { code: "NOT_FOUND", message: key } }), {
        status: 404,
      });
    }
    const answer = routes.get(key);
    const value =
      typeof answer === "function" ? (answer as (c: TimeCall) => unknown)(call) : answer;
    if (value instanceof Fail) {
      return new Response(JSON.stringify({ error: { code: "ERROR", message: value.message } }), {
        status: value.status,
      });
    }
    return new Response(JSON.stringify(value), {
      status: 200,
      headers: { "content-type": "application/json" },
    });
  });
  return {
    calls,
    /** Replaces the answer of "METHOD /api/path". */
    answer(key: string, value: Answer) {
      routes.set(key, value);
    },
    sent(key: string) {
      return calls.filter((c) => `${c.method} ${c.path}` === key);
    },
  };
}

export type TimeService = ReturnType<typeof installTimeService>;
