// The controls row below the head for the Board mode (scope, grouping, density, sort) and the
// Gantt mode (scope); the List mode has them in its own toolbar. In the narrow layout they go to
// the frame's filters slot.

import { NarrowFilters } from "../toolbar/ListToolbar";
import { BoardGroupSelect, DensitySelect, ScopeSelect, SortSelect } from "../toolbar/pickers";
import { useListPage } from "../state/listPageModel";
import { useSlotBridge } from "../state/slotBridge";

function Controls() {
  const page = useListPage();
  const { params, scope, isFolder } = page;
  return (
    <>
      <ScopeSelect
        value={scope}
        onChange={page.setScope}
        folder={isFolder}
        label="List Scope"
        caption="List Scope"
      />
      {params.view === "board" && (
        <>
          <BoardGroupSelect value={params.group} onChange={page.setBoardGroup} />
          <DensitySelect value={params.density} onChange={page.setBoardDensity} />
          <SortSelect value={params.sort} onChange={page.setSort} />
        </>
      )}
    </>
  );
}

export function ModeControls({ narrow }: { narrow: boolean }) {
  useSlotBridge(
    narrow,
    <NarrowFilters>
      <Controls />
    </NarrowFilters>,
  );
  if (narrow) return null;
  return (
    <div className="lv-toolbar lv-toolbar--mode" role="toolbar" aria-label="View controls">
      <Controls />
    </div>
  );
}
