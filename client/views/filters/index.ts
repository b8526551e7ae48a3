// The smart filters' rules for other features (quick-add sheet, search, dashboard). See CONTEXT.md.

export {
  FILTERS,
  FILTER_NAMES,
  WAITING_LABEL,
  filterDef,
  filterFromPath,
  isFilterName,
  quickAddDefaults,
  taskCountText,
  type FilterDef,
  type FilterName,
  type QuickAddDefaults,
} from "./filterDefs";
