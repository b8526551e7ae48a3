// Time tracking as several screens show it: the focus timer bar (with its overlay and recap), a
// task's time section, the lines of time entries, and the timer's state and actions.

export { FocusTimerBar } from "./FocusTimerBar";
export { TaskTimeSection, type TaskTimeSectionProps } from "./TaskTimeSection";
export { TimeEntryLine, type TimeEntryLineProps } from "./TimeEntryLine";
export { useActiveTimer } from "./useActiveTimer";
export {
  TIME_DERIVED_FAMILIES,
  TIMER_FAILURES,
  useTimerActions,
  type StopOutcome,
  type TimerAction,
  type TimerActions,
} from "./useTimerActions";
export { elapsedSeconds, useElapsedSeconds } from "./timerClock";
export { recapText, type RecapFacts, type RecapText } from "./recap";
export { estimateProgress, loggableMinutes } from "./taskTimeProgress";
