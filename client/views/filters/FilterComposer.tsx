// A filter's composer: the quick-add box without the grammar (the typed text is the title) and a
// picker of the writable lists. Add files {title, the filter's defaults, list} so the task lands
// in this filter, and shows it there at once, also offline.

import { useQuery } from "@tanstack/react-query";
import { useMemo, useState } from "react";
import { queries } from "../../data";
import { useOptimisticCreateTask } from "../../data/optimistic";
import { QuickAdd, type QuickAddResult } from "../../viewKit/quickadd/QuickAdd";
import { ChoiceMenu } from "../../viewKit/toolbar/ChoiceMenu";
import { chooseTarget, indentedTargetName, writableLists } from "./composerTargets";
import { composerPlaceholder, quickAddDefaults, type FilterDef } from "./filterDefs";

export const ADD_TASK_FAILED = "Couldn't add the task. Please try again.";

// The list picked last, on any filter, for the rest of the run.
let lastPicked: string | null = null;

export function FilterComposer({ name, def }: { name: string; def: FilterDef }) {
  const lists = useQuery(queries.lists()).data;
  const create = useOptimisticCreateTask();
  const targets = useMemo(() => writableLists(lists), [lists]);
  const [picked, setPicked] = useState(lastPicked);
  const target = chooseTarget(targets, picked);

  if (!target || quickAddDefaults(name) === null) return null;

  const pick = (listId: string): void => {
    lastPicked = listId;
    setPicked(listId);
  };

  const submit = async ({ title, images }: QuickAddResult): Promise<void> => {
    const defaults = quickAddDefaults(name, new Date()) ?? {};
    await create({ title, ...defaults, listId: target.id }, images, name);
  };

  return (
    <QuickAdd
      className="fp-composer"
      placeholder={composerPlaceholder(def)}
      parseContext={null}
      onSubmit={submit}
      failureMessage={ADD_TASK_FAILED}
      controls={
        <ChoiceMenu
          label="List for new task"
          options={targets.map((t) => ({ value: t.id, label: indentedTargetName(t) }))}
          value={target.id}
          onChange={pick}
          className="lv-quickadd__picker"
        />
      }
    />
  );
}
