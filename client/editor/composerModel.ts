// What the global composers create. The quick-add sheet assembles its create body from sources
// in order, a later source winning field by field: the title, the current filter's defaults, the
// chosen status, the parsed fields, the merged labels and the list. The expand button hands the
// same sources to the new-task pane as its seed.

import type { ListNode, Task } from "../protocol";
import {
  quickAddDefaults,
  quickAddSubmission,
  type QuickAddDefaults,
  type QuickAddParse,
} from "../tasks";
import type { DraftInit } from "../services/editorController";
import type { NewTaskBody } from "../data/optimistic";
import type { ComposerTarget } from "../viewKit/model/writableLists";

/** The filter in view and what a task captured there gets; no filter when it takes none. */
export interface FilterContext {
  filter: string | undefined;
  defaults: QuickAddDefaults;
}

export function filterContext(filter: string | null, now: Date): FilterContext {
  const defaults = filter ? quickAddDefaults(filter, now) : null;
  return defaults ? { filter: filter ?? undefined, defaults } : { filter: undefined, defaults: {} };
}

/** The list the sheet starts at: the viewed list when it is offered, else the first offered. */
export function initialSheetList(
  targets: readonly ComposerTarget[],
  viewedListId: string | null,
): string | null {
  if (viewedListId && targets.some((t) => t.id === viewedListId)) return viewedListId;
  return targets[0]?.id ?? null;
}

/** The list id of a list page's path ("/lists/<id>"), else null. */
export function listFromPath(pathname: string): string | null {
  const match = /^\/lists\/([^/?#]+)\/?$/.exec(pathname);
  if (!match) return null;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return match[1];
  }
}

export interface SheetSources {
  text: string;
  parse: QuickAddParse;
  chosenListId: string;
  /** The chosen status when the list offers more than one, else none. */
  statusId: string | null;
  filter: FilterContext;
}

/** The create body of the sheet; null for blank text. */
export function sheetCreateBody(sources: SheetSources): NewTaskBody | null {
  const { text, parse, chosenListId, statusId, filter } = sources;
  const submission = quickAddSubmission(
    text,
    parse,
    chosenListId,
    filter.defaults.contextTags ?? [],
  );
  if (!submission) return null;
  return {
    title: submission.title,
    ...filter.defaults,
    ...(statusId ? { statusId } : {}),
    ...submission.fields,
    listId: submission.listId ?? chosenListId,
  };
}

/** The new-task pane's seed from the sheet (an empty text gives an empty title). */
export function sheetDraft(sources: SheetSources, images: File[]): DraftInit {
  const { text, parse, chosenListId, statusId, filter } = sources;
  const submission = quickAddSubmission(
    text,
    parse,
    chosenListId,
    filter.defaults.contextTags ?? [],
  );
  const defaults: Partial<Task> = { ...filter.defaults, ...(submission?.fields ?? {}) };
  return {
    title: submission?.title ?? "",
    images,
    listId: submission?.listId ?? chosenListId,
    statusId: statusId ?? null,
    defaults,
  };
}

/** "Added to Work", or "Task added" when the list's name is unknown. */
export function addedMessage(
  targets: readonly Pick<ListNode, "id" | "name">[],
  listId: string | null,
): string {
  const name = targets.find((t) => t.id === listId)?.name;
  return name ? `Added to ${name}` : "Task added";
}
