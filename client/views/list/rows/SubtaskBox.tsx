// The subtask box under a row: a quick-add without the grammar. Add creates the subtask and
// closes the box; expand creates it the same way and opens it in the editor.

import { X } from "lucide-react";
import { memo } from "react";
import { useOptimisticAddSubtask } from "../../../data/optimistic";
import { toastError } from "../../../services";
import { IconButton } from "../../../ui";
import { QuickAdd, type QuickAddResult } from "../../../viewKit/quickadd/QuickAdd";
import { INDENT_PX } from "./TaskRow";
import { useRowActions } from "../../../viewKit/rows/rowActions";

export const ADD_SUBTASK_FAILED = "Couldn't add the subtask. Please try again.";

export const SubtaskBox = memo(function SubtaskBox({
  parentId,
  depth,
}: {
  parentId: string;
  depth: number;
}) {
  const actions = useRowActions();
  const addSubtask = useOptimisticAddSubtask();

  const submit = async ({ title, images }: QuickAddResult): Promise<void> => {
    await addSubtask(parentId, title, images);
    actions.closeSubtaskBox();
  };
  const expand = ({ title, images }: QuickAddResult): void => {
    if (!title) return;
    void addSubtask(parentId, title, images).then(
      (created) => {
        actions.closeSubtaskBox();
        actions.openTask(created.id, false);
      },
      (error: unknown) => toastError(error, ADD_SUBTASK_FAILED),
    );
  };

  return (
    <div
      className="lv-subtask-box"
      style={{ paddingInlineStart: `calc(var(--row-pad-x) + ${depth * INDENT_PX}px)` }}
    >
      <QuickAdd
        placeholder="New subtask"
        parseContext={null}
        onSubmit={submit}
        failureMessage={ADD_SUBTASK_FAILED}
        onExpand={expand}
        autoFocus
        onEscape={actions.closeSubtaskBox}
        controls={<IconButton label="Close" icon={X} size="sm" onClick={actions.closeSubtaskBox} />}
      />
    </div>
  );
});
