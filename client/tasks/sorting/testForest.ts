import type { SortableTask } from "./sortTasks";

/** A small task node for sorting tests and benchmarks. */
export interface TestNode extends SortableTask {
  id: string;
  children: TestNode[];
}

/** Deterministic pseudo-random numbers in [0, 1) (mulberry32). */
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * A forest of `total` tasks in position order, about `subtaskShare` of them subtasks at several
 * levels, with repeated timestamps, priorities and estimates so every comparator meets ties.
 */
export function makeForest(total: number, seed = 1, subtaskShare = 0.5): TestNode[] {
  const rand = seededRandom(seed);
  const pick = <V>(values: readonly V[]): V => values[Math.floor(rand() * values.length)];
  const roots: TestNode[] = [];
  const shallow: TestNode[] = [];
  const stamp = (day: number) => new Date(Date.UTC(2026, 0, 1) + day * 3_600_000).toISOString();
  for (let i = 0; i < total; i += 1) {
    const node: TestNode = {
      id: `t${i}`,
      position: i,
      createdAt: stamp(Math.floor(rand() * 2000)),
      updatedAt: stamp(Math.floor(rand() * 2000)),
      priority: pick([0, 0, 1, 2, 3, undefined]),
      effort: pick([null, null, 0, 15, 30, 60, 90, 120]),
      children: [],
    };
    const parent = shallow.length > 0 && rand() < subtaskShare ? pick(shallow) : null;
    (parent ? parent.children : roots).push(node);
    if (!parent || rand() < 0.3) shallow.push(node);
  }
  return roots;
}
