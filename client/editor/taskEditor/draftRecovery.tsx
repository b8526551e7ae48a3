// Saves, once the signed-in frame is up, what the task editor held unsaved when the page last
// went away (a closed window, a reload while typing). A task the editor shows again picks its
// draft up itself.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { queries } from "../../data";
import { cachedTaskNode, useFlushTaskEdits } from "../../data/optimistic";
import type { Task } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { instantFromLocalInput } from "../../tasks";
import { draftsOf, forgetDrafts } from "./draftStore";
import { parseEstimate, parseLabels, unsavedEdits, type LocalTexts } from "./editorModel";

/** The draft as a patch: against the task when it is known, else every readable field. */
export function draftPatch(fields: Partial<LocalTexts>, task: Task | null): Partial<Task> {
  if (task) return unsavedEdits(task, fields);
  const patch: Partial<Task> = {};
  if (fields.title?.trim()) patch.title = fields.title.trim();
  if (fields.description !== undefined) patch.description = fields.description;
  if (fields.labels !== undefined) patch.contextTags = parseLabels(fields.labels);
  if (fields.estimate !== undefined) patch.effort = parseEstimate(fields.estimate);
  for (const key of ["startAt", "hideUntil"] as const) {
    const text = fields[key];
    if (text === undefined) continue;
    const at = text.trim() ? instantFromLocalInput(text) : null;
    if (!text.trim() || at) patch[key] = at;
  }
  return patch;
}

export function EditorDraftRecovery() {
  const user = useQuery(queries.me()).data;
  const client = useQueryClient();
  const flush = useFlushTaskEdits();
  const { taskId } = useEditor();
  const shown = useRef(taskId);
  shown.current = taskId;
  const done = useRef<string | null>(null);

  useEffect(() => {
    if (!user || done.current === user.id) return;
    done.current = user.id;
    for (const [id, fields] of Object.entries(draftsOf(user.id))) {
      if (id === shown.current) continue;
      const patch = draftPatch(fields, cachedTaskNode(client, id));
      if (Object.keys(patch).length === 0) forgetDrafts(id);
      else void flush(id, patch).then(() => forgetDrafts(id));
    }
  }, [user, client, flush]);
  return null;
}
