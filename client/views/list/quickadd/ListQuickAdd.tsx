// The List mode's quick-add box: files into the target (the viewed list, a folder's first list,
// or the list picked below it) with the picked status, else the first board status. Reads the
// quick-add grammar; a recognised list token wins over the picker.

import { useMemo } from "react";
import { useOptimisticCreateTask } from "../../../data/optimistic";
import { useEditor } from "../../../services/editorController";
import type { Label, ListNode } from "../../../protocol";
import { quickAddLists, type QuickAddCtx } from "../../../tasks";
import { indentedName } from "../../../viewKit/model/listTree";
import { ChoiceMenu } from "../../../viewKit/toolbar/ChoiceMenu";
import { QuickAdd, type QuickAddResult } from "../../../viewKit/quickadd/QuickAdd";
import type { AddTargets } from "./useAddTargets";

export const QUICK_ADD_PLACEHOLDER =
  "Add a task…  (try \u201ctomorrow 3pm #list @label !p3 ~30m\u201d)";
export const ADD_TASK_FAILED = "Couldn't add the task. Please try again.";

export interface ListQuickAddProps {
  listId: string;
  lists: readonly ListNode[];
  labels: readonly Label[] | undefined;
  picks: AddTargets;
  /** Outside the narrow layout the editor opens on each new task. */
  narrow: boolean;
}

export function ListQuickAdd({ listId, lists, labels, picks, narrow }: ListQuickAddProps) {
  const editor = useEditor();
  const create = useOptimisticCreateTask();
  const { target, targets, board } = picks;

  const parseContext = useMemo<QuickAddCtx>(
    () => ({ lists: quickAddLists(lists), labels: (labels ?? []).map((l) => l.name) }),
    [lists, labels],
  );

  if (!target) return null;

  const placement = (result: QuickAddResult) => {
    const home = result.listId ?? target.id;
    return { listId: home, statusId: picks.statusFor(home) };
  };

  const submit = async (result: QuickAddResult): Promise<void> => {
    const { listId: home, statusId } = placement(result);
    const created = await create(
      { title: result.title, listId: home, ...(statusId ? { statusId } : {}), ...result.fields },
      result.images,
    );
    if (!narrow) editor.open(created.id, { morph: false });
  };

  const expand = (result: QuickAddResult): void => {
    const { listId: home, statusId } = placement(result);
    editor.openDraft({
      title: result.title,
      images: result.images,
      listId: home,
      statusId: statusId ?? null,
      defaults: result.fields,
    });
  };

  const controls = (
    <>
      {targets.length >= 2 && (
        <ChoiceMenu
          label="List for new task"
          options={targets.map((t) => ({ value: t.id, label: indentedName(t.name, t.depth) }))}
          value={target.id}
          onChange={picks.pickTarget}
          className="lv-quickadd__picker"
        />
      )}
      {board.length > 0 && (
        <ChoiceMenu
          label="Status for new task"
          options={board.map((s) => ({ value: s.id, label: s.name }))}
          value={picks.pickedStatus ?? board[0].id}
          onChange={picks.pickStatus}
          className="lv-quickadd__picker"
        />
      )}
    </>
  );

  return (
    <QuickAdd
      placeholder={QUICK_ADD_PLACEHOLDER}
      label="Add a task"
      parseContext={parseContext}
      onSubmit={submit}
      failureMessage={ADD_TASK_FAILED}
      onExpand={expand}
      focusKey={listId}
      autoFocus
      controls={controls}
    />
  );
}
