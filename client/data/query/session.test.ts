import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ApiError, type User } from "../../protocol";
import { installFakeFetch } from "../../protocol/testing/fakeHost";
import { createSnapshotStore } from "../offline/snapshotStore";
import { createAppQueryClient } from "./client";
import { qk } from "./keys";
import { applySignedInUser, currentUser, fetchMe, signOutAndRestart } from "./session";

const resetServerPrefs = vi.hoisted(() => vi.fn());
vi.mock("../ports/settings", () => ({ resetServerPrefs }));

const user = (id: string): User => ({ id, email: `${id}@example.test`, displayName: null }) as User;

/** The snapshot the app's own offline cache writes (fake-indexeddb is the global here). */
async function storedSnapshot() {
  for (let i = 0; i < 20; i++) await new Promise((r) => setImmediate(r));
  return createSnapshotStore().read();
}

afterEach(() => {
  vi.unstubAllGlobals();
  resetServerPrefs.mockReset();
});

describe("session entry", () => {
  it.each([401, 404])(
    "a %i from /auth/me means signed out and purges the snapshot",
    async (status) => {
      await createSnapshotStore().write({ buster: "dev", savedAt: Date.now(), state: [] });
      installFakeFetch(() => new Response(JSON.stringify({ error: { code: "AUTH" } }), { status }));
      const shown = vi.fn();
      const client = createAppQueryClient({ showError: shown });
      await expect(client.fetchQuery({ queryKey: qk.me(), queryFn: fetchMe })).resolves.toBeNull();
      expect(client.getQueryState(qk.me())?.status).toBe("success");
      expect(shown).not.toHaveBeenCalled();
      expect(await storedSnapshot()).toBeUndefined();
    },
  );

  it("other failures propagate (and toast by the read policy)", async () => {
    installFakeFetch(
      () => new Response(JSON.stringify({ error: { message: "Boom" } }), { status: 500 }),
    );
    const shown = vi.fn();
    const client = createAppQueryClient({ showError: shown });
    await client.prefetchQuery({ queryKey: qk.me(), queryFn: fetchMe });
    expect(client.getQueryState(qk.me())?.status).toBe("error");
    expect(shown).toHaveBeenCalledTimes(1);
  });

  it("sign-in starts onboarding, writes the user, then invalidates every entry", async () => {
    const client = createAppQueryClient();
    client.setQueryData(qk.lists(), []);
    const order: string[] = [];
    await applySignedInUser(client, user("u1"), {
      startOnboarding: (id) =>
        order.push(`onboarding ${id} me=${currentUser(client)?.id ?? "none"}`),
    });
    expect(order).toEqual(["onboarding u1 me=none"]);
    expect(currentUser(client)?.id).toBe("u1");
    expect(client.getQueryState(qk.lists())?.isInvalidated).toBe(true);
  });

  it.each([
    { name: "the same account keeps its cached entries", next: "u1", kept: true },
    { name: "another account starts from an empty cache", next: "u2", kept: false },
  ])("$name", async ({ next, kept }) => {
    const client = createAppQueryClient();
    client.setQueryData(qk.me(), user("u1"));
    client.setQueryData(qk.lists(), [{ id: "secret" }]);
    client.setQueryData(qk.me(), null);
    await applySignedInUser(client, user(next));
    expect(client.getQueryData(qk.lists()) !== undefined).toBe(kept);
  });

  it("sign-out ends the session, then clears, purges, resets preferences and restarts", async () => {
    await createSnapshotStore().write({ buster: "dev", savedAt: Date.now(), state: [] });
    const calls = installFakeFetch(() => new Response('{"ok":true}', { status: 200 }));
    const client = new QueryClient();
    client.setQueryData(qk.lists(), []);
    const restart = vi.fn(() => {
      expect(client.getQueryCache().getAll()).toHaveLength(0);
      expect(resetServerPrefs).toHaveBeenCalledTimes(1);
    });
    await signOutAndRestart(client, restart);
    expect(calls.map((c) => `${c.init.method} ${c.url}`)).toEqual(["POST /api/auth/logout"]);
    expect(restart).toHaveBeenCalledTimes(1);
    expect(await storedSnapshot()).toBeUndefined();
  });

  it("a sign-out the service never heard of drops nothing", async () => {
    installFakeFetch(() => Promise.reject(new TypeError("offline")));
    const client = new QueryClient();
    client.setQueryData(qk.lists(), []);
    const restart = vi.fn();
    await expect(signOutAndRestart(client, restart)).rejects.toBeInstanceOf(ApiError);
    expect(client.getQueryData(qk.lists())).toEqual([]);
    expect(restart).not.toHaveBeenCalled();
    expect(resetServerPrefs).not.toHaveBeenCalled();
  });
});
