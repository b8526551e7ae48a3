// Everything attached to a task: attachments, links, list memberships, history, comments,
// linked notes and dependencies.

import { qs, request } from "../request";
import type {
  Attachment,
  LinkedNote,
  LinkRef,
  Ok,
  TaskActivity,
  TaskComment,
  TaskDependencies,
  TaskListMembership,
  TaskRef,
} from "../records";
import { pick, seg } from "./path";

export interface UploadAttachmentInput {
  mimeType: string;
  /** The whole file as a base64 data URL ("data:<type>;base64,…"); bare base64 is read too. */
  dataBase64: string;
  filename?: string;
  /** A preview made on this client. */
  thumbnailBase64?: string;
  thumbMimeType?: string;
  width?: number;
  height?: number;
}

const UPLOAD_KEYS = [
  "mimeType",
  "dataBase64",
  "filename",
  "thumbnailBase64",
  "thumbMimeType",
  "width",
  "height",
] as const satisfies readonly (keyof UploadAttachmentInput)[];

const task = (id: string) => `/tasks/${seg(id)}`;

export const taskDetailEndpoints = {
  uploadAttachment: (taskId: string, input: UploadAttachmentInput) =>
    request<Attachment>("POST", `${task(taskId)}/attachments`, pick(input, UPLOAD_KEYS)),
  taskAttachments: (taskId: string) => request<Attachment[]>("GET", `${task(taskId)}/attachments`),
  deleteAttachment: (id: string) => request<Ok>("DELETE", `/attachments/${seg(id)}`),

  /** The tasks this task links to. */
  taskLinks: (id: string) => request<LinkRef[]>("GET", `${task(id)}/links`),
  /** The tasks linking to this one. */
  taskBacklinks: (id: string) => request<LinkRef[]>("GET", `${task(id)}/backlinks`),
  /** Tasks whose title matches `q`. */
  resolveTasks: (q: string, excludeId?: string) =>
    request<TaskRef[]>("GET", `/tasks/resolve${qs({ q, excludeId })}`),

  // Each membership call answers the task's whole membership list.
  taskLists: (id: string) => request<TaskListMembership[]>("GET", `${task(id)}/lists`),
  addTaskList: (id: string, listId: string) =>
    request<TaskListMembership[]>("POST", `${task(id)}/lists`, { listId }),
  setTaskListStatus: (id: string, listId: string, statusId: string | null) =>
    request<TaskListMembership[]>("PATCH", `${task(id)}/lists/${seg(listId)}`, { statusId }),
  removeTaskList: (id: string, listId: string) =>
    request<TaskListMembership[]>("DELETE", `${task(id)}/lists/${seg(listId)}`),

  taskActivity: (id: string) => request<TaskActivity[]>("GET", `${task(id)}/activity`),

  // Comment calls answer the whole thread.
  taskComments: (id: string) => request<TaskComment[]>("GET", `${task(id)}/comments`),
  /** `parentId` makes it a reply. */
  addComment: (id: string, body: string, parentId?: string) =>
    request<TaskComment[]>("POST", `${task(id)}/comments`, { body, parentId }),
  deleteComment: (id: string, commentId: string) =>
    request<TaskComment[]>("DELETE", `${task(id)}/comments/${seg(commentId)}`),

  // Linked-note calls answer the task's whole linked-note list.
  taskNotes: (id: string) => request<LinkedNote[]>("GET", `${task(id)}/notes`),
  /** An empty `q` asks for recent notes. */
  searchTaskNotes: (id: string, q: string) =>
    request<LinkedNote[]>("GET", `${task(id)}/notes/search${qs({ q })}`),
  linkTaskNote: (id: string, noteId: string) =>
    request<LinkedNote[]>("POST", `${task(id)}/notes`, { noteId }),
  unlinkTaskNote: (id: string, noteId: string) =>
    request<LinkedNote[]>("DELETE", `${task(id)}/notes/${seg(noteId)}`),

  // Dependency calls answer the task's whole dependency record.
  taskDependencies: (id: string) => request<TaskDependencies>("GET", `${task(id)}/dependencies`),
  addDependency: (id: string, dependsOnId: string) =>
    request<TaskDependencies>("POST", `${task(id)}/dependencies`, { dependsOnId }),
  removeDependency: (id: string, dependsOnId: string) =>
    request<TaskDependencies>("DELETE", `${task(id)}/dependencies/${seg(dependsOnId)}`),
};
