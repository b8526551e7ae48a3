// A measuring hook for end-to-end runs and benchmarks: counts task row renders as
// `window.__tuvoList.rowRenders`, only when the page set `window.__TUVO_TEST_HOOK__` before the
// interface loaded. Otherwise counting costs one branch.

export interface ListProbe {
  rowRenders: number;
  /** The number of task rows drawn in the page right now. */
  drawnRows: () => number;
}

declare global {
  interface Window {
    __tuvoList?: ListProbe;
  }
}

const probe: ListProbe | null =
  typeof window !== "undefined" && window.__TUVO_TEST_HOOK__ === true
    ? (window.__tuvoList ??= {
        rowRenders: 0,
        drawnRows: () => document.querySelectorAll(".frame-view:not([hidden]) .lv-row").length,
      })
    : null;

export function countRowRender(_taskId: string): void {
  if (probe) probe.rowRenders += 1;
}
