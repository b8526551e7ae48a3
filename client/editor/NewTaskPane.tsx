// Placeholder: the new-task pane arrives with its own feature. The frame opens it in the third
// column while `useEditor().draft` is set; until then the column shows the busy placeholder
// with a way to close it.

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
