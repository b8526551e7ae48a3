// The service object: one typed operation per core endpoint. Each operation is a single `request`
// call; none caches, retries or queues. Operations that answer a whole collection after a change
// (memberships, comments, linked notes, dependencies, view maps) hand that collection back, and
// callers replace their copy with it.

import { calendarEndpoints } from "./endpoints/calendar";
import { listEndpoints } from "./endpoints/lists";
import { noteEndpoints } from "./endpoints/notes";
import { sessionEndpoints } from "./endpoints/session";
import { taskDetailEndpoints } from "./endpoints/taskDetails";
import { taskEndpoints } from "./endpoints/tasks";
import { timeEndpoints } from "./endpoints/time";
import { transferEndpoints } from "./endpoints/transfer";
import { workflowEndpoints } from "./endpoints/workflow";

export const api = {
  ...sessionEndpoints,
  ...listEndpoints,
  ...taskEndpoints,
  ...taskDetailEndpoints,
  ...workflowEndpoints,
  ...noteEndpoints,
  ...timeEndpoints,
  ...calendarEndpoints,
  ...transferEndpoints,
};

export type Api = typeof api;

export type {
  CreateListInput,
  UpdateListInput,
  ListViewPrefs,
  ListViewStates,
} from "./endpoints/lists";
export type {
  CreateSubtaskInput,
  CreateTaskInput,
  ReparentInput,
  TaskScope,
  TasksQuery,
  TaskTreeQuery,
  UpdateTaskInput,
} from "./endpoints/tasks";
export type { UploadAttachmentInput } from "./endpoints/taskDetails";
export type { ImportTracking, NoteSource } from "./endpoints/transfer";
export type {
  BoardQuery,
  CreateStatusInput,
  CreateTaskTypeInput,
  DeleteStatusOptions,
  UpdateStatusInput,
  UpdateTaskTypeInput,
} from "./endpoints/workflow";
export type {
  CalendarEvent,
  CalendarEvents,
  CalendarGap,
  CalendarPrefs,
  CalendarPrefsInput,
  GapPlan,
  GapPlanParams,
  TimeOfDay,
} from "./endpoints/calendar";
