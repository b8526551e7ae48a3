// Text typed in the task editor and not saved yet, kept on the device at every keystroke, so it
// survives whatever ends the page (a closed window, a crash, a reload mid-word). A field leaves
// the store once its save stands; what is left when the signed-in frame starts again is saved
// then (`recoverDrafts`). Per-device storage under "tasklist:editorDrafts"; failures are ignored.

import type { LocalTexts } from "./editorModel";

export const DRAFTS_KEY = "tasklist:editorDrafts";

export type DraftField = keyof LocalTexts;

interface StoredDraft {
  userId: string;
  fields: Partial<LocalTexts>;
}

type Drafts = Record<string, StoredDraft>;

function read(): Drafts {
  try {
    const text = localStorage.getItem(DRAFTS_KEY);
    const value: unknown = text ? JSON.parse(text) : {};
    return value && typeof value === "object" && !Array.isArray(value) ? (value as Drafts) : {};
  } catch {
    return {};
  }
}

function write(drafts: Drafts): void {
  try {
    if (Object.keys(drafts).length === 0) localStorage.removeItem(DRAFTS_KEY);
    else localStorage.setItem(DRAFTS_KEY, JSON.stringify(drafts));
  } catch {
    // Storage is best-effort.
  }
}

export function keepDraft(userId: string, taskId: string, field: DraftField, text: string): void {
  const drafts = read();
  const draft = drafts[taskId]?.userId === userId ? drafts[taskId] : { userId, fields: {} };
  drafts[taskId] = { userId, fields: { ...draft.fields, [field]: text } };
  write(drafts);
}

/** Drops the field when it still holds `text` (a later keystroke keeps its own text). */
export function dropDraft(taskId: string, field: DraftField, text: string): void {
  const drafts = read();
  const draft = drafts[taskId];
  if (!draft || draft.fields[field] !== text) return;
  const { [field]: _saved, ...rest } = draft.fields;
  if (Object.keys(rest).length === 0) delete drafts[taskId];
  else drafts[taskId] = { ...draft, fields: rest };
  write(drafts);
}

/** The user's drafts by task id. */
export function draftsOf(userId: string): Record<string, Partial<LocalTexts>> {
  const out: Record<string, Partial<LocalTexts>> = {};
  for (const [taskId, draft] of Object.entries(read())) {
    if (draft?.userId === userId && draft.fields) out[taskId] = draft.fields;
  }
  return out;
}

export function forgetDrafts(taskId: string): void {
  const drafts = read();
  if (!(taskId in drafts)) return;
  delete drafts[taskId];
  write(drafts);
}
