// The task editor's local text fields: seeded from the task when it is opened (never from a later
// read of the same task, which would overwrite what is being typed), kept on the device at every
// keystroke (draftStore), saved when a field is left, and flushed when the editor goes away. Only
// fields typed in since their last save count, so a change another device made to a field left
// alone is never written back over.

import { useCallback, useEffect, useRef, useState } from "react";
import type { TaskNode } from "../../protocol";
import { dropDraft, draftsOf, keepDraft, type DraftField } from "./draftStore";
import { localTextsOf, unsavedEdits, type LocalTexts } from "./editorModel";

export type SavePatch = (taskId: string, patch: Partial<TaskNode>) => Promise<boolean>;

export interface TaskTexts {
  texts: LocalTexts;
  /** A keystroke: the field's new text. */
  change(field: DraftField, text: string): void;
  /** Leaving the field: saves it when it was typed in and differs from the task. */
  commit(field: DraftField): void;
  /** Sets a field's text as saved (a change made elsewhere, or saved by the caller). */
  reseed(field: DraftField, text: string): void;
  /** Shows the task's value in a field not typed in since its last save. */
  follow(field: DraftField, text: string): void;
  /** Stops the flush when the editor goes away (the task was deleted). */
  abandon(): void;
}

export function useTaskTexts(
  task: TaskNode,
  userId: string,
  save: SavePatch,
  flush: SavePatch,
): TaskTexts {
  const [texts, setTexts] = useState<LocalTexts>(() => ({
    ...localTextsOf(task),
    ...draftsOf(userId)[task.id],
  }));
  // Fields typed in since their last save; the draft a recovered text came with counts as typed.
  const dirty = useRef(
    new Set<DraftField>(Object.keys(draftsOf(userId)[task.id] ?? {}) as DraftField[]),
  );
  const latest = useRef({ texts, task, abandoned: false });
  latest.current.texts = texts;
  latest.current.task = task;

  const change = useCallback(
    (field: DraftField, text: string) => {
      dirty.current.add(field);
      latest.current.texts = { ...latest.current.texts, [field]: text };
      setTexts(latest.current.texts);
      keepDraft(userId, latest.current.task.id, field, text);
    },
    [userId],
  );

  const commit = useCallback(
    (field: DraftField) => {
      if (!dirty.current.has(field)) return;
      const { texts: now, task: shown } = latest.current;
      const text = now[field];
      const patch = unsavedEdits(shown, { [field]: text });
      dirty.current.delete(field);
      if (Object.keys(patch).length === 0) {
        dropDraft(shown.id, field, text);
        return;
      }
      void save(shown.id, patch).then((stands) => {
        if (stands) dropDraft(shown.id, field, text);
      });
    },
    [save],
  );

  const reseed = useCallback((field: DraftField, text: string) => {
    const before = latest.current.texts[field];
    dirty.current.delete(field);
    dropDraft(latest.current.task.id, field, before);
    if (before === text) return;
    latest.current.texts = { ...latest.current.texts, [field]: text };
    setTexts(latest.current.texts);
  }, []);

  const follow = useCallback((field: DraftField, text: string) => {
    if (dirty.current.has(field) || latest.current.texts[field] === text) return;
    latest.current.texts = { ...latest.current.texts, [field]: text };
    setTexts(latest.current.texts);
  }, []);

  const abandon = useCallback(() => {
    latest.current.abandoned = true;
  }, []);

  // Whatever way the editor goes, what was typed and not saved is saved now.
  useEffect(
    () => () => {
      const { texts: now, task: shown, abandoned } = latest.current;
      if (abandoned) return;
      const typed: Partial<LocalTexts> = {};
      for (const field of dirty.current) typed[field] = now[field];
      const patch = unsavedEdits(shown, typed);
      if (Object.keys(patch).length === 0) {
        for (const field of dirty.current) dropDraft(shown.id, field, now[field]);
        return;
      }
      void flush(shown.id, patch).then(() => {
        for (const field of Object.keys(typed) as DraftField[])
          dropDraft(shown.id, field, now[field]);
      });
    },
    [flush],
  );

  return { texts, change, commit, reseed, follow, abandon };
}
