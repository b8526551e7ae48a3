// The task editor panel, in the frame's third column while `useEditor().taskId` is set: a close
// button over the busy placeholder, and the task's attachments. The title morph looks for an
// element carrying `data-morph={editorTitleMarker(taskId)}` in this panel.

import { X } from "lucide-react";
import { useEditor } from "../services/editorController";
import { AttachmentGallery } from "../viewKit/attachments";
import { RouteFallback } from "../viewKit/pages/RouteFallback";
import { IconButton } from "../ui";

export default function TaskEditorPanel() {
  const { close, taskId } = useEditor();
  return (
    <div className="frame-panel-placeholder">
      <div className="frame-panel-placeholder-head">
        <IconButton label="Close" icon={X} onClick={close} />
      </div>
      {taskId && (
        <div className="frame-panel-section">
          <AttachmentGallery taskId={taskId} />
        </div>
      )}
      <RouteFallback />
    </div>
  );
}
