// How chart series animate in: briefly, and not at all when the person asks for reduced motion.
// Spread the answer into recharts' series (<Bar {...motion} />).

import { useReducedMotion } from "../../services/motion";

export const CHART_ANIMATION_MS = 300;

export function useChartMotion(): { isAnimationActive: boolean; animationDuration: number } {
  const reduced = useReducedMotion();
  return { isAnimationActive: !reduced, animationDuration: CHART_ANIMATION_MS };
}
