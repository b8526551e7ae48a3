import type { SocialProvider } from "../protocol";
// The handoff page's address rules: what it accepts from the host's handoff address, and the
// loopback address it finishes at (the host's listener accepts a callback only with its state).

export interface Handoff {
  provider: SocialProvider | null;
  port: string | null;
  /** The host's single-use value, echoed back to its listener. */
  state: string | null;
}

export type HandoffOutcome =
  | { kind: "token"; idToken: string; name: string | null }
  | { kind: "cancelled" }
  | { kind: "failed"; message: string };

export function parseHandoff(search: string): Handoff {
  const params = new URLSearchParams(search);
  const provider = params.get("provider");
  const port = params.get("port") ?? "";
  const state = params.get("state");
  return {
    provider: provider === "google" || provider === "apple" ? provider : null,
    port: /^\d{1,5}$/.test(port) ? port : null,
    state: state ? state : null,
  };
}

/** "http://127.0.0.1:" + port + "/?" + the outcome's query (plus the host's state). */
export function loopbackAddress(
  port: string,
  state: string | null,
  outcome: HandoffOutcome,
): string {
  let query: string;
  if (outcome.kind === "token") {
    const form = new URLSearchParams({ id_token: outcome.idToken });
    if (outcome.name) form.set("name", outcome.name);
    query = form.toString();
  } else if (outcome.kind === "cancelled") {
    query = "error=cancelled";
  } else {
    query = `error=${encodeURIComponent(outcome.message)}`;
  }
  if (state) query += `&state=${encodeURIComponent(state)}`;
  return `http://127.0.0.1:${port}/?${query}`;
}
