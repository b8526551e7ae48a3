import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { SortMode } from "./sortModes";
import { sortTaskTree } from "./sortTasks";
import type { SortWorkerClient } from "./sortWorkerClient";
import { WORKER_SORT_THRESHOLD } from "./sortWorkerClient";
import { useSortedTree, type SortedTreeOptions } from "./useSortedTree";
import { makeForest, type TestNode } from "./testForest";

/** A background sorter whose replies the test releases by hand. */
function manualSorter(available = true) {
  const requests: { nodes: readonly TestNode[]; mode: SortMode; answer(): void }[] = [];
  const sorter: SortWorkerClient = {
    isAvailable: () => available,
    sort: <T>(nodes: readonly T[], mode: SortMode) =>
      new Promise<readonly T[]>((resolve) => {
        requests.push({
          nodes: nodes as never,
          mode,
          answer: () => resolve(sortTaskTree(nodes as never, mode) as never),
        });
      }),
  };
  return { sorter, requests };
}

const topIds = (nodes: readonly TestNode[]) => nodes.map((n) => n.id).join(",");

interface Props {
  tree: readonly TestNode[];
  mode: SortMode;
  options?: SortedTreeOptions<TestNode>;
}

function setup(initial: Props) {
  return renderHook((p: Props) => useSortedTree(p.tree, p.mode, p.options), {
    initialProps: initial,
  });
}

describe("useSortedTree", () => {
  it("manual order shows the forest as it arrives", () => {
    const tree = makeForest(20);
    const { result } = setup({ tree, mode: "manual" });
    expect(result.current).toBe(tree);
  });

  it("sorts a small forest at once and keeps the result for unrelated renders", () => {
    const { sorter, requests } = manualSorter();
    const tree = makeForest(50);
    const { result, rerender } = setup({ tree, mode: "created-asc", options: { sorter } });
    const first = result.current;
    expect(topIds(first)).toBe(topIds(sortTaskTree(tree, "created-asc")));
    rerender({ tree, mode: "created-asc", options: { sorter } });
    expect(result.current).toBe(first);
    expect(requests).toHaveLength(0);
  });

  it("recomputes on a mode change", () => {
    const tree = makeForest(50);
    const { result, rerender } = setup({ tree, mode: "created-asc" });
    rerender({ tree, mode: "created-desc" });
    expect(topIds(result.current)).toBe(topIds(sortTaskTree(tree, "created-desc")));
  });

  it("removes pending deletes and recomputes when their version changes", () => {
    const tree = makeForest(30);
    const hidden = new Set<string>();
    const prune = (forest: readonly TestNode[]): readonly TestNode[] =>
      hidden.size === 0
        ? forest
        : forest
            .filter((n) => !hidden.has(n.id))
            .map((n) => ({ ...n, children: prune(n.children) as TestNode[] }));
    const { result, rerender } = setup({
      tree,
      mode: "modified-desc",
      options: { prune, pendingDeleteVersion: 0 },
    });
    const victim = result.current[0].id;
    hidden.add(victim);
    rerender({ tree, mode: "modified-desc", options: { prune, pendingDeleteVersion: 1 } });
    expect(result.current.map((n) => n.id)).not.toContain(victim);
    expect(result.current).toHaveLength(tree.length - 1);
  });

  it("sorts a big forest in the background, keeps the previous result meanwhile, and takes only the latest reply", async () => {
    const { sorter, requests } = manualSorter();
    const first = makeForest(WORKER_SORT_THRESHOLD, 1, 0);
    const { result, rerender } = setup({ tree: first, mode: "priority-desc", options: { sorter } });
    // No previous result yet: synchronous.
    expect(requests).toHaveLength(0);
    const shownFirst = result.current;

    const second = makeForest(WORKER_SORT_THRESHOLD, 2, 0);
    const third = makeForest(WORKER_SORT_THRESHOLD + 5, 3, 0);
    rerender({ tree: second, mode: "priority-desc", options: { sorter } });
    expect(result.current).toBe(shownFirst);
    rerender({ tree: third, mode: "priority-desc", options: { sorter } });
    expect(result.current).toBe(shownFirst);
    expect(requests.map((r) => r.nodes)).toEqual([second, third]);

    await act(async () => requests[0].answer()); // out of date: ignored
    expect(result.current).toBe(shownFirst);
    await act(async () => requests[1].answer());
    expect(topIds(result.current)).toBe(topIds(sortTaskTree(third, "priority-desc")));
  });

  it.each<[string, boolean, number]>([
    ["the worker is unavailable", false, WORKER_SORT_THRESHOLD],
    ["the forest is below the threshold", true, WORKER_SORT_THRESHOLD - 1],
  ])("sorts synchronously when %s", (_case, available, size) => {
    const { sorter, requests } = manualSorter(available);
    const { result, rerender } = setup({
      tree: makeForest(size, 1, 0),
      mode: "effort-desc",
      options: { sorter },
    });
    const next = makeForest(size, 2, 0);
    rerender({ tree: next, mode: "effort-desc", options: { sorter } });
    expect(requests).toHaveLength(0);
    expect(topIds(result.current)).toBe(topIds(sortTaskTree(next, "effort-desc")));
  });

  it("sorts synchronously when the previous result is empty", () => {
    const { sorter, requests } = manualSorter();
    const { result, rerender } = setup({ tree: [], mode: "created-asc", options: { sorter } });
    const next = makeForest(WORKER_SORT_THRESHOLD, 2, 0);
    rerender({ tree: next, mode: "created-asc", options: { sorter } });
    expect(requests).toHaveLength(0);
    expect(result.current).toHaveLength(next.length);
  });
});
