// The task editor sections' writes as views call them, bound to the view's query cache.

import { useQueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import { useOptimisticPorts } from "../optimistic/hooks";
import type { OpContext } from "../optimistic/ports";
import { deleteComment, postComment, type NewComment } from "./comments";
import { changeTaskLists, type MembershipChange } from "./memberships";
import { addDependency, linkTaskNote, removeDependency, unlinkTaskNote } from "./relations";

export interface TaskDetailWrites {
  changeLists(taskId: string, change: MembershipChange, failureMessage?: string): Promise<boolean>;
  postComment(taskId: string, comment: NewComment): Promise<boolean>;
  deleteComment(taskId: string, commentId: string): Promise<boolean>;
  linkNote(taskId: string, noteId: string): Promise<boolean>;
  unlinkNote(taskId: string, noteId: string): Promise<boolean>;
  addDependency(taskId: string, dependsOnId: string): Promise<boolean>;
  removeDependency(taskId: string, dependsOnId: string): Promise<boolean>;
}

export function useTaskDetailWrites(): TaskDetailWrites {
  const client = useQueryClient();
  const ports = useOptimisticPorts();
  return useMemo(() => {
    const ctx: OpContext = { client, ports };
    return {
      changeLists: (taskId, change, failure) => changeTaskLists(ctx, taskId, change, failure),
      postComment: (taskId, comment) => postComment(ctx, taskId, comment),
      deleteComment: (taskId, id) => deleteComment(ctx, taskId, id),
      linkNote: (taskId, noteId) => linkTaskNote(ctx, taskId, noteId),
      unlinkNote: (taskId, noteId) => unlinkTaskNote(ctx, taskId, noteId),
      addDependency: (taskId, id) => addDependency(ctx, taskId, id),
      removeDependency: (taskId, id) => removeDependency(ctx, taskId, id),
    };
  }, [client, ports]);
}
