// The outbox as the boot starts it, over the session entry: the pending count (what the sync
// pill shows) and every pass follow the signed-in account, and a change set aside is told in a
// toast.
import { QueryClient } from "@tanstack/react-query";
import { IDBFactory } from "fake-indexeddb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeService } from "./testing/fakeService";

async function freshDataLayer() {
  vi.resetModules();
  const boot = await import("./boot");
  const outbox = await import("./outbox");
  const toasts = await import("./ports/testing");
  return { ...boot, ...outbox, toasts };
}

const signIn = (client: QueryClient, id: string | null) =>
  client.setQueryData(["me"], id === null ? null : { id, email: `${id}@example.com` });

beforeEach(() => {
  vi.stubGlobal("indexedDB", new IDBFactory());
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("the outbox across accounts on one device", () => {
  it("shows only the signed-in account's changes and replays another's when it signs in again", async () => {
    const service = installFakeService();
    const data = await freshDataLayer();
    const client = new QueryClient();
    signIn(client, "alice");
    data.startOutboxFor(client);
    await data.seedOutbox();

    service.offline();
    await data.enqueue({ kind: "createTask", body: { id: "a1", title: "Alice's" } });
    await data.enqueue({ kind: "complete", taskId: "a1", completed: true });
    expect(data.pendingCount()).toBe(2);

    // Bob signs in on the same device: Alice's changes are not his to count or send.
    const counts: number[] = [];
    data.subscribeOutbox(() => counts.push(data.pendingCount()));
    service.healthy();
    signIn(client, "bob");
    expect(data.pendingCount()).toBe(0);
    await data.drainOutbox(true);
    expect(service.writes()).toEqual([]);
    expect(counts.every((n) => n === 0)).toBe(true);

    // Alice again: her changes go out, in order.
    signIn(client, "alice");
    await vi.waitFor(() => expect(data.pendingCount()).toBe(0));
    expect(service.writes()).toEqual(["POST /api/tasks", "POST /api/tasks/a1/complete"]);
  });

  it("tells the person when a change is set aside", async () => {
    const service = installFakeService();
    const data = await freshDataLayer();
    const client = new QueryClient();
    signIn(client, "alice");
    data.startOutboxFor(client);
    service.fail((call) =>
      call.method === "PATCH"
        ? { kind: "status", status: 403, code: "FORBIDDEN", message: "This list is read-only" }
        : undefined,
    );
    await data.enqueue({ kind: "updateTask", taskId: "t9", patch: { title: "Nope" } });
    // Passes run one at a time (the enqueue starts one itself); three refusals set it aside.
    await vi.waitFor(async () => {
      await data.drainOutbox();
      expect(data.pendingCount()).toBe(0);
    });
    expect(service.writes()).toEqual(Array(3).fill("PATCH /api/tasks/t9"));
    expect(data.toasts.getToasts().map((t) => [t.kind, t.message])).toEqual([
      [
        "error",
        "Couldn't sync the rename to “Nope” made offline: This list is read-only. The change was set aside.",
      ],
    ]);
  });
});
