// The tree redraws only the rows whose list data changed: a rename in the cache, a setting that
// has nothing to do with the tree, and a new count each leave the other rows alone.

import { act, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { qk } from "../../../data";
import type { ListNode } from "../../../protocol";
import { removeFakeHost } from "../../../protocol/testing/fakeHost";
import { setSetting } from "../../../services/settings";
import { folder, node } from "../model/testing/listNodes";
import { renderSidebar } from "../testing/sidebarHarness";

const drawn = vi.hoisted(() => new Map<string, number>());
vi.mock("./ListGlyph", () => ({
  ListGlyph: ({ list }: { list: { name: string } }) => {
    drawn.set(list.name, (drawn.get(list.name) ?? 0) + 1);
    return null;
  },
}));

beforeEach(() => drawn.clear());
afterEach(() => {
  removeFakeHost();
  setSetting("accent", "indigo");
});

/** Lets the cache's batched notifications reach the views. */
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 20)));

function lists(): ListNode[] {
  return Array.from({ length: 60 }, (_, i) =>
    i === 0 ? folder("f", [node("c", [], { name: "Child" })], { name: "Folder" }) : node(`l${i}`),
  );
}

it("redraws one row for one changed list", { timeout: 30_000 }, async () => {
  const harness = renderSidebar({ lists: lists() });
  const client = harness.client;
  expect(drawn.get("l50")).toBe(1);
  drawn.clear();

  await act(async () => {
    client.setQueryData<ListNode[]>(qk.lists(), (tree) =>
      tree?.map((n) => (n.id === "l7" ? { ...n, name: "Seven", openTaskCount: 3 } : n)),
    );
  });
  expect(await screen.findByRole("link", { name: /Seven/ })).toBeInTheDocument();
  expect([...drawn.keys()]).toEqual(["Seven"]);

  drawn.clear();
  await act(async () => setSetting("accent", "rose"));
  await settle();
  expect(drawn.size).toBe(0);

  // A change inside the folder redraws the folder and the child, nothing else.
  await act(async () => {
    client.setQueryData<ListNode[]>(qk.lists(), (tree) =>
      tree?.map((n) =>
        n.id === "f" ? { ...n, children: [{ ...n.children[0], openTaskCount: 1 }] } : n,
      ),
    );
  });
  await settle();
  expect([...drawn.keys()].sort()).toEqual(["Child", "Folder"]);
});
