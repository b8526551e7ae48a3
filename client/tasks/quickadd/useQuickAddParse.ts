import { useCallback, useDeferredValue, useEffect, useMemo, useRef } from "react";
import { parseQuickAdd, type QuickAddCtx, type QuickAddParse } from "./parseQuickAdd";

export interface QuickAddLiveParse {
  /** The parse shown as chips; follows typing at low priority, so a keystroke never waits. */
  parse: QuickAddParse;
  /** The parse for a create: always of the given text, at once. */
  parseNow: (text: string) => QuickAddParse;
}

/** The composer's live parse of `text`, plus an immediate parse for submitting. */
export function useQuickAddParse(text: string, ctx: QuickAddCtx): QuickAddLiveParse {
  const deferred = useDeferredValue(text);
  const { lists, labels, now } = ctx;
  const parse = useMemo(
    () => parseQuickAdd(deferred, { lists, labels, now }),
    [deferred, lists, labels, now],
  );
  const latest = useRef(ctx);
  useEffect(() => {
    latest.current = ctx;
  });
  const parseNow = useCallback((current: string) => parseQuickAdd(current, latest.current), []);
  return { parse, parseNow };
}
