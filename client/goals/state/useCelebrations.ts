// Which marks celebrate: a key result or goal whose progress crosses from below 100 to 100 while
// the page is open celebrates for 1.5 s. Nothing celebrates on load or under reduced motion.

import { useEffect, useRef, useState } from "react";
import type { Goal } from "../../protocol";
import { useReducedMotion } from "../../services/motion";

export const CELEBRATION_MS = 1500;

export function useCelebrations(goals: readonly Goal[] | undefined): ReadonlySet<string> {
  const reduced = useReducedMotion();
  const seen = useRef<Map<string, number> | null>(null);
  const [active, setActive] = useState<ReadonlySet<string>>(new Set());
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);

  useEffect(() => {
    if (!goals) return;
    const progress = new Map<string, number>();
    for (const goal of goals) {
      progress.set(goal.id, goal.progress);
      for (const kr of goal.keyResults) progress.set(kr.id, kr.progress);
    }
    const before = seen.current;
    seen.current = progress;
    if (!before || reduced) return;
    const crossed = [...progress].filter(([id, p]) => p >= 100 && (before.get(id) ?? 100) < 100);
    if (crossed.length === 0) return;
    const ids = crossed.map(([id]) => id);
    setActive((current) => new Set([...current, ...ids]));
    timers.current.push(
      setTimeout(() => {
        setActive((current) => new Set([...current].filter((id) => !ids.includes(id))));
      }, CELEBRATION_MS),
    );
  }, [goals, reduced]);

  useEffect(() => () => timers.current.forEach(clearTimeout), []);
  return active;
}
