// A smart filter ("/filter/:filter"): one flat list of tasks from every list, as the service
// answers for the filter's name and the local time-zone offset, sorted by the user's choice (kept
// in the address as `sort`), with a composer that files new tasks so they land here, and a
// manual order on Today that the user can drag.

import { useQuery } from "@tanstack/react-query";
import { useCallback, useMemo } from "react";
import { useParams } from "react-router";
import { queries } from "../../data";
import { prunePendingDelete, usePendingDeleteVersion } from "../../data/optimistic";
import { useIsMobile } from "../../services/useIsMobile";
import { SORT_MODES, sortTasks, type SortMode } from "../../tasks";
import { FlatTaskList } from "../../viewKit/flatList";
import { useQueryParam } from "../../viewKit/useQueryParam";
import { FilterComposer } from "./FilterComposer";
import { filterDef, quickAddDefaults } from "./filterDefs";
import { FilterHead } from "./FilterHead";
import { FilterEmpty, FilterSkeleton } from "./FilterStates";
import { useFilterReorder } from "./useFilterReorder";
import "../../viewKit/taskPageHead.css";
import "./filters.css";

function FilterView({ name }: { name: string }) {
  const def = filterDef(name);
  const narrow = useIsMobile();
  const [sort, setSort] = useQueryParam<SortMode>("sort", def.defaultSort, SORT_MODES);
  const entry = useQuery(queries.filterTasks(name));
  const reorder = useFilterReorder(name);
  // Tasks pending an undoable delete are not counted.
  usePendingDeleteVersion();

  const sorted = useMemo(
    () => (entry.data ? sortTasks(entry.data, sort) : undefined),
    [entry.data, sort],
  );
  const count = sorted ? prunePendingDelete(sorted).length : null;
  const takesNewTasks = quickAddDefaults(name) !== null;
  const onReorder = useCallback((ids: string[]) => void reorder(ids), [reorder]);

  return (
    <div className="fp-page" data-filter={name}>
      <FilterHead
        name={name}
        def={def}
        sort={sort}
        onSort={setSort}
        count={count}
        narrow={narrow}
      />
      {takesNewTasks && <FilterComposer name={name} def={def} />}
      {sorted === undefined ? (
        <FilterSkeleton />
      ) : (
        <FlatTaskList
          tasks={sorted}
          label={`${def.title} tasks`}
          emptyText={<FilterEmpty def={def} />}
          hideDue={name === "today"}
          onReorder={sort === "manual" ? onReorder : undefined}
        />
      )}
    </div>
  );
}

export default function FilterPage() {
  const { filter = "" } = useParams();
  return <FilterView key={filter} name={filter} />;
}
