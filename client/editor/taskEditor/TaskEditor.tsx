// One task in the editor: read with the `subtree` entry, shown at once from whatever view already
// has the task (and while offline), "Loading…" until then, and "This task is no longer
// available." when the service no longer has it.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { X } from "lucide-react";
import { useState } from "react";
import { qk, queries } from "../../data";
import { cachedTaskNode } from "../../data/optimistic";
import { ApiError } from "../../protocol";
import { Button, IconButton } from "../../ui";
import { EditorBody } from "./EditorBody";

export const TASK_GONE = "This task is no longer available.";

export interface TaskEditorProps {
  taskId: string;
  /** Closes with the animation. */
  onClose: () => void;
  /** Closes at once (the task was deleted). */
  onDeleted: () => void;
  /** Tasks already given a start time by being opened. */
  stamped: Set<string>;
}

function Head({ onClose }: { onClose: () => void }) {
  return (
    <div className="te-head">
      <IconButton label="Close" icon={X} size="sm" onClick={onClose} />
    </div>
  );
}

export function TaskEditor({ taskId, onClose, onDeleted, stamped }: TaskEditorProps) {
  const client = useQueryClient();
  // A task a view already shows needs no wait: its entry starts from that copy (stale, so the
  // service's own read still follows).
  useState(() => {
    if (client.getQueryData(qk.subtree(taskId)) !== undefined) return null;
    const cached = cachedTaskNode(client, taskId);
    if (cached) client.setQueryData(qk.subtree(taskId), cached, { updatedAt: 0 });
    return null;
  });
  // Opening a task always asks the service again (cheaply: the read is validated), so the panel
  // shows what another device changed meanwhile.
  const { data: task, error } = useQuery({ ...queries.subtree(taskId), staleTime: 0 });
  const gone = error instanceof ApiError && error.status === 404;

  if (gone || (!task && error)) {
    return (
      <div className="te-editor">
        <div className="te-missing">
          <p>{TASK_GONE}</p>
          <Button size="sm" onClick={onClose}>
            Close
          </Button>
        </div>
      </div>
    );
  }
  if (!task) {
    return (
      <div className="te-editor">
        <Head onClose={onClose} />
        <p className="te-loading" role="status">
          Loading…
        </p>
      </div>
    );
  }
  return (
    <div className="te-editor">
      <Head onClose={onClose} />
      <EditorBody task={task} onClose={onClose} onDeleted={onDeleted} stamped={stamped} />
    </div>
  );
}
