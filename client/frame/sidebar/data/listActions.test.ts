import { QueryObserver } from "@tanstack/react-query";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { createAppQueryClient, qk, queries } from "../../../data";
import type { ListNode } from "../../../protocol";
import { installFakeHost, removeFakeHost, type FakeHost } from "../../../protocol/testing/fakeHost";
import { getToasts } from "../../../services";
import { resetToastsForTest } from "../../../services/toasts";
import { node, shape } from "../model/testing/listNodes";
import { FAILED, listActions } from "./listActions";

let host: FakeHost;
let served: ListNode[];
const json = (status: number, value: unknown) => ({
  status,
  headers: { "content-type": "application/json" },
  body: JSON.stringify(value),
});

beforeEach(() => {
  resetToastsForTest();
  served = [node("a"), node("b"), node("c")];
  host = installFakeHost();
});
afterEach(() => removeFakeHost());

function setup(failWrites: boolean, gate: Promise<void> = Promise.resolve()) {
  host.reply(async (args) => {
    if (args.method === "GET") return json(200, served);
    await gate;
    return failWrites ? json(500, { error: { message: "" } }) : json(200, { ok: true });
  });
  const client = createAppQueryClient({ showError: () => {} });
  client.setQueryData(qk.lists(), served);
  // An observer keeps the entry active, as the sidebar does, so the refresh refetches it at once.
  const observer = new QueryObserver(client, queries.lists());
  observer.subscribe(() => {});
  return { client, actions: listActions(client) };
}

const tree = (client: ReturnType<typeof createAppQueryClient>) =>
  shape(client.getQueryData<ListNode[]>(qk.lists()) ?? []);

it("shows a drop at once and keeps it when the service agrees", async () => {
  let answer = (): void => {};
  const { client, actions } = setup(false, new Promise((resolve) => (answer = resolve)));
  served = [node("b"), node("c"), node("a")];
  const done = actions.drop({
    draggedId: "a",
    targetId: "c",
    zone: "after",
    parentListId: null,
    position: 2,
  });
  // Before the service has answered.
  await vi.waitFor(() => expect(tree(client)).toBe("b,c,a"));
  answer();
  await done;
  await client.refetchQueries({ queryKey: qk.lists() });
  expect(tree(client)).toBe("b,c,a");
  expect(getToasts()).toEqual([]);
});

it("restores the service's tree and toasts when a move fails", async () => {
  const { client, actions } = setup(true);
  await actions.drop({
    draggedId: "a",
    targetId: "c",
    zone: "after",
    parentListId: null,
    position: 2,
  });
  await client.refetchQueries({ queryKey: qk.lists() });
  expect(tree(client)).toBe("a,b,c");
  expect(getToasts().map((t) => t.message)).toEqual([FAILED.move]);
});

it.each([
  ["create", (a: ReturnType<typeof listActions>) => a.create({ name: "X" }), FAILED.create],
  ["rename", (a: ReturnType<typeof listActions>) => a.rename({ id: "a" }, "X"), FAILED.rename],
  [
    "archive",
    (a: ReturnType<typeof listActions>) => a.archive({ id: "a", name: "A" }),
    FAILED.archive,
  ],
  ["unarchive", (a: ReturnType<typeof listActions>) => a.unarchive({ id: "a" }), FAILED.unarchive],
])("a failed %s says so and offers no undo", async (_, run, message) => {
  const { actions } = setup(true);
  await run(actions);
  expect(getToasts().map((t) => [t.message, t.action?.label])).toEqual([[message, undefined]]);
});

it("names the archived list in the undo toast", async () => {
  const { actions } = setup(false);
  await actions.archive({ id: "a", name: "Work" });
  expect(getToasts().map((t) => [t.message, t.action?.label, t.kind])).toEqual([
    ['Archived "Work"', "Undo", "info"],
  ]);
});

it("a failed folder creation stops at the failing step", async () => {
  const { actions } = setup(true);
  const folder = await actions.createFolder({
    name: "F",
    dragged: { id: "a" },
    target: { id: "b" },
    parentListId: null,
    position: 0,
  });
  expect(folder).toBeNull();
  expect(host.calls.filter((c) => c.method !== "GET").map((c) => c.url)).toEqual(["/api/lists"]);
  expect(getToasts().map((t) => t.message)).toEqual([FAILED.folder]);
});
