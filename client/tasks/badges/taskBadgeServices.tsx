import { createContext, useContext, type ComponentType, type RefObject } from "react";
import type { RecurrenceRule, Task } from "../../protocol/records";

/** What the schedule popover needs from a due badge that opens it. */
export interface DueSchedulePopoverProps {
  open: boolean;
  onClose: () => void;
  anchorRef: RefObject<HTMLElement | null>;
  /** The due date on screen. */
  dueAt: string | null;
  recurrence: RecurrenceRule | null;
  /** A date was picked (null clears it). */
  onPickDue: (dueAt: string | null) => void;
  /** The repeat was changed (null removes it). */
  onChangeRepeat: (recurrence: RecurrenceRule | null) => void;
}

/**
 * The optimistic task operations and the schedule popover, provided by the layers that own them.
 * The `use…` members are hooks: give stable functions, once, near the root.
 */
export interface TaskBadgeServices {
  /** The due date to show: a pending optimistic reschedule, else the stored one. */
  useShownDue: (taskId: string, dueAt: string | null) => string | null;
  /** Returns the reschedule operation (optimistic, with its own failure message). */
  useReschedule?: () => (taskId: string, patch: { dueAt: string | null }) => void;
  /** Returns the optimistic field update; resolves true when the edit stands. */
  useTaskUpdate?: () => (
    taskId: string,
    patch: Partial<Task>,
    errorMessage?: string,
  ) => Promise<boolean> | boolean | void;
  /** The schedule popover a due badge opens; without it due badges are not pressable. */
  SchedulePopover?: ComponentType<DueSchedulePopoverProps>;
}

const useStoredDue = (_taskId: string, dueAt: string | null) => dueAt;

export const DEFAULT_TASK_BADGE_SERVICES: TaskBadgeServices = { useShownDue: useStoredDue };

const TaskBadgeServicesContext = createContext<TaskBadgeServices>(DEFAULT_TASK_BADGE_SERVICES);

export const TaskBadgeServicesProvider = TaskBadgeServicesContext.Provider;

export function useTaskBadgeServices(): TaskBadgeServices {
  return useContext(TaskBadgeServicesContext);
}
