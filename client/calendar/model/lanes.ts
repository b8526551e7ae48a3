// Side by side placement of overlapping blocks in a day column.

export interface Interval {
  id: string;
  /** Minutes after midnight; end is exclusive. */
  start: number;
  end: number;
}

export interface LanePlace {
  column: number;
  columns: number;
}

/**
 * Walks the intervals by start, then end. An interval starting at or after the latest end of the
 * current cluster closes it. Inside a cluster an interval takes the lowest column no member still
 * running at its start holds; when the cluster closes every member gets its column count.
 */
export function packLanes(intervals: readonly Interval[]): Map<string, LanePlace> {
  const sorted = [...intervals].sort((a, b) => a.start - b.start || a.end - b.end);
  const out = new Map<string, LanePlace>();
  let cluster: { item: Interval; column: number }[] = [];
  let clusterEnd = -Infinity;
  const close = () => {
    const columns = cluster.reduce((max, m) => Math.max(max, m.column), -1) + 1;
    for (const m of cluster) out.set(m.item.id, { column: m.column, columns });
    cluster = [];
    clusterEnd = -Infinity;
  };
  for (const item of sorted) {
    if (cluster.length > 0 && item.start >= clusterEnd) close();
    const taken = new Set(cluster.filter((m) => m.item.end > item.start).map((m) => m.column));
    let column = 0;
    while (taken.has(column)) column += 1;
    cluster.push({ item, column });
    clusterEnd = Math.max(clusterEnd, item.end);
  }
  if (cluster.length > 0) close();
  return out;
}

const GAP_PERCENT = 1.5;
const INSET_PX = 4;

/** The horizontal placement of a block as CSS `left` and `width`. */
export function laneStyle(place: LanePlace | undefined): { left: string; width: string } {
  if (!place || place.columns <= 1) {
    return { left: `${INSET_PX}px`, width: `calc(100% - ${2 * INSET_PX}px)` };
  }
  const width = (100 - GAP_PERCENT * (place.columns - 1)) / place.columns;
  const left = place.column * (width + GAP_PERCENT);
  return {
    left: `calc(${left}% + ${INSET_PX}px)`,
    width: `calc(${width}% - ${2 * INSET_PX}px)`,
  };
}
