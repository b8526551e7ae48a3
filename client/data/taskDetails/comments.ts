// A task's comments: posting and deleting show at once (a provisional comment appended, or the
// comment and its replies taken out), then the service's whole thread replaces the entry. A
// refused change restores the thread as it was and says so; the caller puts typed text back.

import { api, type CommentAuthor, type TaskComment } from "../../protocol";
import { qk } from "../query/keys";
import { optimisticWrite } from "../optimistic/optimisticWrite";
import type { OpContext } from "../optimistic/ports";
import { sectionFailure } from "./failure";

export const POST_COMMENT_FAILED = "Couldn't post the comment.";
export const POST_REPLY_FAILED = "Couldn't post the reply.";
export const DELETE_COMMENT_FAILED = "Couldn't delete the comment.";

/** Provisional comments are "temp-comment-" followed by an increasing number. */
let provisional = 0;
export const TEMP_COMMENT_PREFIX = "temp-comment-";

export interface NewComment {
  body: string;
  parentId?: string;
  author: CommentAuthor;
}

/** The thread without the comment and its replies. */
export function withoutComment(thread: readonly TaskComment[], id: string): TaskComment[] {
  return thread.filter((c) => c.id !== id && c.parentId !== id);
}

/** True when the comment was posted; false (nothing sent for a blank body) otherwise. */
export async function postComment(
  { client, ports }: OpContext,
  taskId: string,
  comment: NewComment,
): Promise<boolean> {
  const body = comment.body.trim();
  if (!body) return false;
  const key = qk.taskComments(taskId);
  const now = ports.now().toISOString();
  const outcome = await optimisticWrite(ports, {
    apply: () => {
      const before = client.getQueryData<TaskComment[]>(key);
      const temp: TaskComment = {
        id: `${TEMP_COMMENT_PREFIX}${++provisional}`,
        taskId,
        parentId: comment.parentId ?? null,
        body,
        authorKind: "user",
        author: comment.author,
        createdAt: now,
        updatedAt: now,
      };
      client.setQueryData(key, [...(before ?? []), temp]);
      return () => client.setQueryData(key, before);
    },
    send: () => api.addComment(taskId, body, comment.parentId),
    reconcile: (thread) => void client.setQueryData(key, thread),
    afterFailure: (error) =>
      sectionFailure(error, comment.parentId ? POST_REPLY_FAILED : POST_COMMENT_FAILED),
  });
  return outcome.ending === "sent";
}

export async function deleteComment(
  { client, ports }: OpContext,
  taskId: string,
  commentId: string,
): Promise<boolean> {
  const key = qk.taskComments(taskId);
  const outcome = await optimisticWrite(ports, {
    apply: () => {
      const before = client.getQueryData<TaskComment[]>(key);
      client.setQueryData(key, withoutComment(before ?? [], commentId));
      return () => client.setQueryData(key, before);
    },
    send: () => api.deleteComment(taskId, commentId),
    reconcile: (thread) => void client.setQueryData(key, thread),
    afterFailure: (error) => sectionFailure(error, DELETE_COMMENT_FAILED),
  });
  return outcome.ending === "sent";
}
