// Where a filter's composer files new tasks (shared with the quick-add sheet, so it lives in the
// view kit).

export {
  chooseTarget,
  indentedTargetName,
  writableLists,
  type ComposerTarget,
} from "../../viewKit/model/writableLists";
