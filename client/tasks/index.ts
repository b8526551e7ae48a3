// Task logic shared by every view: sorting, statuses, priorities, the quick-add grammar and the
// task row's check, estimate prefix and badges. See CONTEXT.md.

export {
  DEFAULT_SORT,
  SORT_MENU_LABEL,
  SORT_MODES,
  SORT_OPTIONS,
  isSortMode,
  resolveSortMode,
  sortModeLabel,
  type SortMode,
  type SortOption,
} from "./sorting/sortModes";
export { sortTaskTree, sortTasks, type SortableNode, type SortableTask } from "./sorting/sortTasks";
export {
  WORKER_SORT_THRESHOLD,
  createSortWorkerClient,
  isSortWorkerAvailable,
  sortTaskTreeAsync,
  type SortWorkerClient,
} from "./sorting/sortWorkerClient";
export { useSortedTree, type SortedTreeOptions } from "./sorting/useSortedTree";
export { SortMenu, type SortMenuProps } from "./sorting/SortMenu";

export {
  boardStatusesFor,
  makeStatusKeyer,
  normaliseStatusName,
  unifiedStatusesFor,
  unifyStatuses,
  type StatusKeyer,
  type StatusLike,
} from "./statuses/statusKeys";
export { statusSections, type StatusScope, type StatusSection } from "./statuses/statusSections";

export {
  PRIORITY_LEVELS,
  PRIORITY_META,
  priorityLevel,
  priorityMeta,
  priorityScaleLabel,
  type PriorityLevel,
  type PriorityMeta,
  type PriorityRole,
} from "./priority";
export { PriorityFlag, type PriorityFlagProps } from "./PriorityFlag";
export {
  PROJECT_STATUS_ORDER,
  isProjectStatus,
  projectStatusColor,
  projectStatusLabel,
} from "./projectStatus";
export { labelHue, labelPillStyle } from "./labelHue";
export { LabelPill, type LabelPillProps } from "./LabelPill";
export { listWorkspaceMap, makeWorkspaceTagger, type WorkspaceResolver } from "./workspaceTagger";
export { formatClock, formatDuration, formatMinutes } from "./time/timeFormats";

export {
  parseQuickAdd,
  quickAddLists,
  removeChipFromTitle,
  type QuickAddCtx,
  type QuickAddFields,
  type QuickAddList,
  type QuickAddParse,
  type QuickChip,
  type QuickChipIcon,
  type QuickChipKind,
} from "./quickadd/parseQuickAdd";
export { parseNaturalDate, type NaturalDate } from "./quickadd/dueGrammar";
export {
  REPEAT_PRESETS,
  dayChips,
  endOfLocalDay,
  instantFromLocalInput,
  isPresetRule,
  localInputValue,
  typedDue,
  type DayChip,
  type RepeatPreset,
} from "./schedule/scheduleChoices";
export { dueLabel, friendlyDueLabel } from "./quickadd/dueLabel";
export { effortLabel } from "./quickadd/effort";
export { useQuickAddParse, type QuickAddLiveParse } from "./quickadd/useQuickAddParse";
export { quickAddSubmission, type QuickAddSubmission } from "./quickadd/submission";
export { QuickAddChips, type QuickAddChipsProps } from "./quickadd/QuickAddChips";
export { QuickAddHint } from "./quickadd/QuickAddHint";
export {
  QUICKADD_HINT_EVENT,
  QUICKADD_HINT_KEY,
  dismissQuickAddHint,
  isQuickAddHintDismissed,
  useQuickAddHint,
} from "./quickadd/hintStore";

export { Check, CELEBRATION_MS, type CheckProps } from "./badges/Check";
export { TimePrefix } from "./badges/TimePrefix";
export { TaskBadges, type TaskBadgesProps } from "./badges/TaskBadges";
export { TaskDueCell, type TaskDueCellProps } from "./badges/TaskDueCell";
export { DueBadge } from "./badges/DueBadge";
export { taskBadges, type BadgeTask, type TaskBadge } from "./badges/badgeRules";
export {
  friendlyDate,
  friendlyDateShort,
  isOverdue,
  localDateText,
  localDateTimeText,
} from "./badges/friendlyDates";
export { effortPrefix, formatEffort } from "./badges/effortText";
export { repeatTexts, type RepeatTexts } from "./badges/repeatText";
export {
  DEFAULT_TASK_BADGE_SERVICES,
  TaskBadgeServicesProvider,
  useTaskBadgeServices,
  type DueSchedulePopoverProps,
  type TaskBadgeServices,
} from "./badges/taskBadgeServices";
export { NARROW_QUERY, useNarrowWindow } from "./badges/useNarrowWindow";
export {
  WAITING_LABEL,
  filterFromPath,
  quickAddDefaults,
  type QuickAddDefaults,
} from "./filters/quickAddDefaults";
export { useToday } from "./badges/useToday";
export { isDateOnlyInstant, localDayDifference, startOfLocalDay } from "./localDays";
export {
  DEFAULT_TODAY_HOUR,
  endOfPickedDay,
  isOnLocalDay,
  localDayKey,
  overdueLabel,
  todayKeepingTime,
} from "./planningDates";
