// Address parameters as view state. Each change replaces the current history entry (toggles never
// fill the back history) and is merged into the address as it is at that moment: a write made
// before the router has shown the previous one starts from that previous write, so two
// parameters changed one right after the other both stick.

import { useCallback, useContext, useMemo, useRef } from "react";
import { UNSAFE_NavigationContext, useLocation, useNavigate, type Location } from "react-router";
import { encodeBool, readBoolParam, readTextParam, withParam } from "./queryParams";

interface PendingWrite {
  pathname: string;
  /** The router's query when the write was made. */
  from: string;
  /** The query written. */
  search: string;
}

// One record per router: the last write the router may not have shown yet.
const pendingWrites = new WeakMap<object, PendingWrite>();

/** The query a new write starts from: the pending write while the router still shows `from`. */
export function baseSearch(pending: PendingWrite | undefined, location: Location): string {
  if (pending && pending.pathname === location.pathname && pending.from === location.search) {
    return pending.search;
  }
  return location.search;
}

/** Writes one parameter (null removes it) into the current address. */
function useParamWriter(): (name: string, value: string | null) => void {
  const location = useLocation();
  const navigate = useNavigate();
  const { navigator } = useContext(UNSAFE_NavigationContext);
  const latest = useRef(location);
  latest.current = location;

  return useCallback(
    (name, value) => {
      const current = latest.current;
      const from = baseSearch(pendingWrites.get(navigator), current);
      const next = withParam(from, name, value);
      if (next === from) return;
      pendingWrites.set(navigator, {
        pathname: current.pathname,
        from: current.search,
        search: next,
      });
      navigate({ pathname: current.pathname, search: next, hash: current.hash }, { replace: true });
    },
    [navigate, navigator],
  );
}

/**
 * A text parameter with a default and, optionally, the values it may take: a missing or
 * disallowed value reads as the default, and setting the default removes the parameter.
 */
export function useQueryParam<T extends string>(
  name: string,
  fallback: T,
  allowed?: readonly T[],
): [T, (value: T) => void] {
  const { search } = useLocation();
  const write = useParamWriter();
  const allowedKey = allowed ? allowed.join("\u0000") : null;
  const allowedRef = useRef(allowed);
  allowedRef.current = allowed;

  const value = useMemo(
    () => readTextParam(search, name, fallback, allowedRef.current),
    // `allowed` is compared by content.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [search, name, fallback, allowedKey],
  );
  const set = useCallback(
    (next: T) => {
      const permitted = allowedRef.current;
      const usable = !permitted || permitted.includes(next);
      write(name, usable && next !== fallback ? next : null);
    },
    [write, name, fallback],
  );
  return [value, set];
}

/** A boolean parameter, written "1" or "0"; setting the default removes it. */
export function useBoolParam(name: string, fallback: boolean): [boolean, (value: boolean) => void] {
  const { search } = useLocation();
  const write = useParamWriter();
  const value = useMemo(() => readBoolParam(search, name, fallback), [search, name, fallback]);
  const set = useCallback(
    (next: boolean) => write(name, next === fallback ? null : encodeBool(next)),
    [write, name, fallback],
  );
  return [value, set];
}
