// The session entry `me`: who is signed in, or null for nobody. It is data like any other entry,
// so a restored snapshot paints the signed-in frame at once; a 401 or 404 from the service means
// "signed out" (404: the session's user no longer exists).

import type { QueryClient, QueryFunctionContext } from "@tanstack/react-query";
import { ApiError, api, type User } from "../../protocol";
import { purgeQueryCache } from "../offline/offlineCache";
import { resetServerPrefs } from "../ports/settings";
import { qk } from "./keys";

const ME_KEY = qk.me();

function isSignedOutAnswer(error: unknown): boolean {
  return error instanceof ApiError && (error.status === 401 || error.status === 404);
}

/** GET /auth/me; signed out resolves to null (and purges the snapshot). Other errors propagate. */
export async function fetchMe(_context?: QueryFunctionContext): Promise<User | null> {
  try {
    return (await api.me()) ?? null;
  } catch (error) {
    if (!isSignedOutAnswer(error)) throw error;
    purgeQueryCache();
    return null;
  }
}

/** The signed-in user as the cache holds it (null when signed out or not yet known). */
export function currentUser(client: QueryClient): User | null {
  return client.getQueryData<User | null>(ME_KEY) ?? null;
}

const owners = new WeakMap<QueryClient, string>();

/**
 * Remembers whose data the cache holds: the last user the session entry named. A sign-in by a
 * different account then starts from an empty cache instead of briefly showing the previous
 * account's lists while they refetch.
 */
export function trackSessionOwner(client: QueryClient): () => void {
  const note = () => {
    const user = currentUser(client);
    if (user?.id) owners.set(client, user.id);
  };
  note();
  return client.getQueryCache().subscribe((event) => {
    if (event.type === "updated" && event.query.queryKey[0] === "me") note();
  });
}

export interface SignInOptions {
  /** First-run onboarding for this user (registration, or a provider sign-in of a new user). */
  startOnboarding?: (userId: string) => void;
}

/**
 * After email sign-in, registration or provider sign-in: start onboarding when asked, write the
 * user into `me`, then invalidate every entry.
 */
export async function applySignedInUser(
  client: QueryClient,
  user: User,
  options: SignInOptions = {},
): Promise<void> {
  options.startOnboarding?.(user.id);
  const previous = owners.get(client);
  if (previous !== undefined && previous !== user.id) {
    client.removeQueries({ predicate: (query) => query.queryKey[0] !== "me" });
  }
  client.setQueryData(ME_KEY, user);
  await client.invalidateQueries();
}

/**
 * Sign-out: end the session on the service, then clear the cache, purge the snapshot, reset the
 * preference write-through and restart the interface at "/". If the service cannot be told, the
 * error propagates and nothing local is dropped (the session would otherwise stay valid).
 */
export async function signOutAndRestart(
  client: QueryClient,
  restart: () => void = () => window.location.assign("/"),
): Promise<void> {
  await api.logout();
  client.clear();
  purgeQueryCache();
  resetServerPrefs();
  restart();
}
