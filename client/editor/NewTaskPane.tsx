// The new-task pane, in the frame's third column while `useEditor().draft` is set: a close button
// over the busy placeholder.

import { X } from "lucide-react";
import { useEditor } from "../services/editorController";
import { RouteFallback } from "../viewKit/pages/RouteFallback";
import { IconButton } from "../ui";

export default function NewTaskPane() {
  const { close } = useEditor();
  return (
    <div className="frame-panel-placeholder">
      <div className="frame-panel-placeholder-head">
        <IconButton label="Close" icon={X} onClick={close} />
      </div>
      <RouteFallback />
    </div>
  );
}
