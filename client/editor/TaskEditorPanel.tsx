// The task editor panel, in the frame's third column while `useEditor().taskId` is set: one task
// in full beside the current view, which stays usable (a row click switches the panel to that
// task). It closes by its close button, a press on empty space, Escape or Back, each with the same
// 200 ms animation; whatever way it goes, what was typed is saved (taskEditor/useTaskTexts.ts).
// The title morph looks for an element carrying `data-morph={editorTitleMarker(taskId)}` here.

import { useCallback, useEffect, useRef, useState } from "react";
import { motionDuration, useHistoryBackClose } from "../services";
import { useEditor } from "../services/editorController";
import { cx } from "../ui";
import { TaskEditor } from "./taskEditor/TaskEditor";
import { useOutsidePress } from "./taskEditor/useOutsidePress";
import { usePanelEscape } from "./usePanelEscape";
import "./taskEditor/taskEditor.css";

/** The closing animation. */
export const CLOSE_MS = 200;

export default function TaskEditorPanel() {
  const { close, taskId } = useEditor();
  const [closing, setClosing] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const timer = useRef<number | undefined>(undefined);
  // Tasks given a start time by opening them, once each while the panel exists.
  const stamped = useRef(new Set<string>());

  useEffect(() => () => window.clearTimeout(timer.current), []);
  // Opening another task during the animation cancels it.
  useEffect(() => {
    window.clearTimeout(timer.current);
    setClosing(false);
  }, [taskId]);

  const closeAnimated = useCallback(() => {
    const wait = motionDuration(CLOSE_MS);
    window.clearTimeout(timer.current);
    if (wait <= 0) {
      close();
      return;
    }
    setClosing(true);
    timer.current = window.setTimeout(close, wait);
  }, [close]);

  useHistoryBackClose(true, closeAnimated);
  useOutsidePress(root, closeAnimated);
  usePanelEscape(root, closeAnimated);

  return (
    <div ref={root} className={cx("te-panel", closing && "te-panel--closing")}>
      {taskId && (
        <TaskEditor
          key={taskId}
          taskId={taskId}
          onClose={closeAnimated}
          onDeleted={close}
          stamped={stamped.current}
        />
      )}
    </div>
  );
}
