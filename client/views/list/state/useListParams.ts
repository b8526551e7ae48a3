// The list page's address parameters as state: read over the page's defaults, written by
// replacing the history entry. Writes start from the address as the last write left it, so two
// changes made one right after the other both stick.

import { useCallback, useMemo, useRef } from "react";
import { useLocation, useNavigate } from "react-router";
import {
  readListParams,
  withListParam,
  type ListPageParams,
  type ListParamName,
} from "./addressParams";

export type SetListParam = <K extends ListParamName>(name: K, value: ListPageParams[K]) => void;

export function useListParams(defaults: ListPageParams): {
  params: ListPageParams;
  search: string;
  setParam: SetListParam;
} {
  const location = useLocation();
  const navigate = useNavigate();
  const latest = useRef({
    search: location.search,
    pathname: location.pathname,
    hash: location.hash,
  });
  const seen = useRef(location.search);
  // A new address from the router replaces whatever the last write expected.
  if (seen.current !== location.search) {
    seen.current = location.search;
    latest.current = { search: location.search, pathname: location.pathname, hash: location.hash };
  }
  const defaultsRef = useRef(defaults);
  defaultsRef.current = defaults;

  const params = useMemo(
    () => readListParams(location.search, defaults),
    // The defaults are compared by value.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [location.search, JSON.stringify(defaults)],
  );

  const setParam = useCallback<SetListParam>(
    (name, value) => {
      const { search, pathname, hash } = latest.current;
      const next = withListParam(search, name, value, defaultsRef.current[name]);
      if (next === search) return;
      latest.current = { search: next, pathname, hash };
      navigate({ pathname, search: next, hash }, { replace: true });
    },
    [navigate],
  );

  return { params, search: location.search, setParam };
}
