// The search page ("/search"): the box with its suggestions while typing, and the grouped results
// of the committed query, which lives in the address (`q`), so a search survives a reload and can
// be linked. With no query, the recent searches of this device. See parts/ for each half.

import { useQuery } from "@tanstack/react-query";
import { Search } from "lucide-react";
import { useCallback, useEffect, useId, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { queries } from "../data";
import type { SearchResults, SearchSuggestion } from "../protocol";
import { useEditor } from "../services/editorController";
import { usePageTitleSlot } from "../services/slots";
import { Icon } from "../ui";
import { useQueryParam } from "../viewKit/useQueryParam";
import { nextIndex, previousIndex } from "./model/cursor";
import { RESULT_GROUPS, resultPath } from "./model/kinds";
import { readRecents, storeRecents, withRecent } from "./model/recentSearches";
import { RecentSearches } from "./parts/RecentSearches";
import { SearchBox, type SearchBoxHandle } from "./parts/SearchBox";
import { SearchResultsView, type ResultRow } from "./parts/SearchResultsView";
import { useOpenSuggestion } from "./state/useOpenSuggestion";
import "./search.css";

function useTitle(): void {
  const { set } = usePageTitleSlot();
  useEffect(() => {
    set(
      <span className="sr-title-slot">
        <Icon icon={Search} size={16} />
        <span>Search</span>
      </span>,
    );
    return () => set(null);
  }, [set]);
}

function rowsOf(results: SearchResults | undefined): ResultRow[] {
  if (!results) return [];
  return RESULT_GROUPS.flatMap((group) =>
    (results[group.key] ?? []).map((item) => ({ group, item })),
  );
}

export default function SearchPage() {
  useTitle();
  const navigate = useNavigate();
  const { open: openTask } = useEditor();
  const [q, setQ] = useQueryParam<string>("q", "");
  const box = useRef<SearchBoxHandle>(null);
  const [recents, setRecents] = useState(readRecents);
  const [cursor, setCursor] = useState<number | null>(null);
  const rowPrefix = useId();
  const rowId = useCallback((index: number) => `${rowPrefix}-result-${index}`, [rowPrefix]);

  const results = useQuery(queries.searchResults<SearchResults>(q));
  const rows = useMemo(() => rowsOf(results.data), [results.data]);
  useEffect(() => setCursor(null), [q]);

  const changeRecents = useCallback((change: (current: string[]) => string[]) => {
    setRecents((current) => {
      const next = change(current);
      storeRecents(next);
      return next;
    });
  }, []);

  const runSearch = useCallback(
    (term: string) => {
      box.current?.settle(term);
      setQ(term.trim());
      changeRecents((current) => withRecent(current, term));
    },
    [setQ, changeRecents],
  );

  const chooseSuggestion = useOpenSuggestion(runSearch);

  const openRow = useCallback(
    ({ group, item }: ResultRow) => {
      if (group.key === "tasks") openTask(item.id, { morph: false });
      else navigate(resultPath(group.key, item.id));
    },
    [navigate, openTask],
  );

  const onResultKey = (key: "ArrowDown" | "ArrowUp" | "Enter"): boolean => {
    if (q === "" || rows.length === 0) return false;
    if (key === "Enter") {
      const row = cursor === null ? undefined : rows[cursor];
      if (!row) return false;
      openRow(row);
      return true;
    }
    const move = key === "ArrowDown" ? nextIndex : previousIndex;
    setCursor((current) => move(current, rows.length));
    return true;
  };

  return (
    <div className="sr-page">
      <h1 className="sr-head">Search</h1>
      <SearchBox
        ref={box}
        query={q}
        onCommit={runSearch}
        onChoose={(suggestion: SearchSuggestion) => chooseSuggestion(suggestion)}
        onResultKey={onResultKey}
        activeResultId={cursor === null ? null : rowId(cursor)}
        onEdit={() => setCursor(null)}
      />
      {q !== "" ? (
        // A failed read shows nothing new (its toast follows the read policy).
        results.data === undefined && results.isError ? null : (
          <SearchResultsView
            query={q}
            loading={results.isPending && results.fetchStatus === "fetching"}
            rows={rows}
            cursor={cursor}
            rowId={rowId}
            onHover={setCursor}
            onOpen={openRow}
          />
        )
      ) : (
        <RecentSearches
          terms={recents}
          onSearch={runSearch}
          onRemove={(term) => changeRecents((current) => current.filter((t) => t !== term))}
          onClear={() => changeRecents(() => [])}
        />
      )}
    </div>
  );
}
