// The service object: one typed operation per core endpoint. Each operation is a single `request`
// call; none caches, retries or queues. Operations that answer a whole collection after a change
// (memberships, comments, linked notes, dependencies, view maps) hand that collection back, and
// callers replace their copy with it.

import { accountEndpoints } from "./endpoints/account";
import { assistantEndpoints } from "./endpoints/assistant";
import { authEndpoints } from "./endpoints/auth";
import { calendarEndpoints } from "./endpoints/calendar";
import { goalEndpoints } from "./endpoints/goals";
import { listEndpoints } from "./endpoints/lists";
import { noteEndpoints } from "./endpoints/notes";
import { planningEndpoints } from "./endpoints/planning";
import { preferenceEndpoints } from "./endpoints/preferences";
import { searchEndpoints } from "./endpoints/search";
import { sessionEndpoints } from "./endpoints/session";
import { taskDetailEndpoints } from "./endpoints/taskDetails";
import { taskEndpoints } from "./endpoints/tasks";
import { timeEndpoints } from "./endpoints/time";
import { transferEndpoints } from "./endpoints/transfer";
import { workflowEndpoints } from "./endpoints/workflow";
import { workspaceEndpoints } from "./endpoints/workspaces";

/** Every endpoint the interface calls, spelled once, each in its area under endpoints/. */
export const api = {
  ...authEndpoints,
  ...sessionEndpoints,
  ...preferenceEndpoints,
  ...workspaceEndpoints,
  ...listEndpoints,
  ...taskEndpoints,
  ...taskDetailEndpoints,
  ...workflowEndpoints,
  ...planningEndpoints,
  ...calendarEndpoints,
  ...noteEndpoints,
  ...timeEndpoints,
  ...goalEndpoints,
  ...searchEndpoints,
  ...accountEndpoints,
  ...transferEndpoints,
  ...assistantEndpoints,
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
export type { GoalInput, KeyResultInput } from "./endpoints/goals";
export type {
  AuthProviders,
  OAuthInput,
  RegisterInput,
  SocialProvider,
  SocialSignInUser,
} from "./endpoints/auth";
export type { PreferenceMap } from "./endpoints/preferences";
export type { NotesQuery } from "./endpoints/notes";
export type { OrganizeApplyInput, PlanDayInput, ShutdownNoteInput } from "./endpoints/planning";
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
