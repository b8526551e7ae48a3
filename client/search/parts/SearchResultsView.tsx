// The results of the committed query: while the first answer loads, a skeleton of five rows; no
// rows at all, "No matches"; otherwise each group that has rows (tasks, notes, lists, goals) with
// its header, icon and count, then its rows: the title and snippet with the query marked, and
// the hint at the right. The cursor (Up and Down in the box) runs through every row in group
// order; hovering a row moves it there.

import { SearchX } from "lucide-react";
import { useEffect, useRef } from "react";
import type { SearchResultItem } from "../../protocol";
import { Icon } from "../../ui";
import type { ResultGroup } from "../model/kinds";
import { Highlighted } from "./Highlighted";

export interface ResultRow {
  group: ResultGroup;
  item: SearchResultItem;
}

export interface SearchResultsViewProps {
  query: string;
  loading: boolean;
  rows: readonly ResultRow[];
  cursor: number | null;
  rowId(index: number): string;
  onHover(index: number): void;
  onOpen(row: ResultRow): void;
}

const SKELETON_ROWS = 5;

export function SearchResultsView({
  query,
  loading,
  rows,
  cursor,
  rowId,
  onHover,
  onOpen,
}: SearchResultsViewProps) {
  const list = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (cursor === null) return;
    list.current
      ?.querySelector<HTMLElement>(`#${CSS.escape(rowId(cursor))}`)
      ?.scrollIntoView({ block: "nearest" });
  }, [cursor, rowId]);

  if (loading) {
    return (
      <div className="sr-results" aria-busy="true" aria-label="Loading results">
        {Array.from({ length: SKELETON_ROWS }, (_, i) => (
          <div key={i} className="sr-skeleton" />
        ))}
      </div>
    );
  }
  if (rows.length === 0) {
    return (
      <div className="sr-empty" role="status">
        <Icon icon={SearchX} size={28} className="sr-empty__icon" />
        <h2 className="sr-empty__title">No matches</h2>
        <p className="sr-empty__hint">
          Nothing found for “{query}”. Try a different word or check your spelling.
        </p>
      </div>
    );
  }

  const groups: { group: ResultGroup; start: number; count: number }[] = [];
  rows.forEach((row, index) => {
    const last = groups[groups.length - 1];
    if (last && last.group.key === row.group.key) last.count += 1;
    else groups.push({ group: row.group, start: index, count: 1 });
  });

  return (
    <div className="sr-results" role="listbox" aria-label="Search results" ref={list}>
      {groups.map(({ group, start, count }) => (
        <section
          key={group.key}
          className="sr-group"
          role="group"
          aria-labelledby={`${rowId(start)}-group`}
        >
          <h2 className="sr-group__header" id={`${rowId(start)}-group`}>
            <Icon icon={group.icon} size={14} />
            <span>{group.header}</span>
            <span className="sr-group__count">{count}</span>
          </h2>
          {rows.slice(start, start + count).map((row, offset) => {
            const index = start + offset;
            return (
              <div
                key={row.item.id}
                id={rowId(index)}
                role="option"
                aria-selected={cursor === index}
                className="sr-result"
                data-active={cursor === index ? "" : undefined}
                onPointerEnter={() => onHover(index)}
                onClick={() => onOpen(row)}
              >
                <div className="sr-result__text">
                  <div className="sr-result__title">
                    <Highlighted text={row.item.title} query={query} />
                  </div>
                  {row.item.snippet && (
                    <div className="sr-result__snippet">
                      <Highlighted text={row.item.snippet} query={query} />
                    </div>
                  )}
                </div>
                {row.item.hint && <span className="sr-row__hint">{row.item.hint}</span>}
              </div>
            );
          })}
        </section>
      ))}
    </div>
  );
}
