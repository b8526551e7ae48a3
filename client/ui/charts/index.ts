// Charts on recharts, themed by the design tokens: colours are CSS values (tokens included) the
// charts draw in through currentColor.

export { Ring, type RingProps } from "./Ring";
export { Sparkline, type SparklineProps } from "./Sparkline";
