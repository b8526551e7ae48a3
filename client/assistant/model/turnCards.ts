// What an assistant turn shows below its text: one card per task and per note its successful
// actions touched (the last action on a task wins), then the other actions as small chips.

import type { AiAction, AiNoteCard, AiTaskCard } from "../../protocol";

export interface TurnCards {
  tasks: AiTaskCard[];
  notes: AiNoteCard[];
  chips: AiAction[];
}

export function turnCards(actions: readonly AiAction[] = []): TurnCards {
  const tasks = new Map<string, AiTaskCard>();
  const notes = new Map<string, AiNoteCard>();
  const chips: AiAction[] = [];
  for (const action of actions) {
    if (action.ok && action.task) tasks.set(action.task.id, action.task);
    else if (action.ok && action.note) notes.set(action.note.id, action.note);
    else if (!action.task && !action.note) chips.push(action);
  }
  return { tasks: [...tasks.values()], notes: [...notes.values()], chips };
}
