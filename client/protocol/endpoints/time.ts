// The focus timer and tracked time: the timer's actions (each answers the new state) and the
// writes of time entries. The reads are the cache's (`activeTimer`, `taskTime`, `timeStats`).

import { request } from "../request";
import type { ActiveTimer, Ok, TaskTime, TimeEntry } from "../records";
import { seg } from "./path";

export const timeEndpoints = {
  startTimer: (taskId: string) => request<ActiveTimer | null>("POST", "/timer/start", { taskId }),
  pauseTimer: () => request<ActiveTimer | null>("POST", "/timer/pause"),
  resumeTimer: () => request<ActiveTimer | null>("POST", "/timer/resume"),
  /** The entry the session became, or null. */
  stopTimer: () => request<TimeEntry | null>("POST", "/timer/stop"),
  /** Minutes worked by hand; `startedAt` defaults to the minutes before now. */
  logTime: (taskId: string, minutes: number, startedAt?: string) =>
    request<TaskTime>(
      "POST",
      `/tasks/${seg(taskId)}/time`,
      startedAt === undefined ? { minutes } : { minutes, startedAt },
    ),
  deleteTimeEntry: (entryId: string) => request<Ok>("DELETE", `/time-entries/${seg(entryId)}`),
};
