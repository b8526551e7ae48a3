import type { QuickAddFields, QuickAddParse } from "./parseQuickAdd";

/** What a composer creates from a capture line. */
export interface QuickAddSubmission {
  title: string;
  /** The parsed list when the line named one, else the composer's chosen list. */
  listId: string | null;
  fields: Omit<QuickAddFields, "listId">;
}

/**
 * The create of a composer: the clean title, or the raw trimmed text when the clean title is
 * empty (a lone "#work" is a task titled "#work" filed in Work); the parsed list replaces the
 * chosen one; parsed labels come after `baseTags` (a smart filter's). Null for blank text.
 */
export function quickAddSubmission(
  text: string,
  parse: QuickAddParse,
  chosenListId: string | null,
  baseTags: readonly string[] = [],
): QuickAddSubmission | null {
  const raw = text.trim();
  if (!raw) return null;
  const { listId, contextTags, ...rest } = parse.fields;
  const fields: QuickAddSubmission["fields"] = { ...rest };
  if (contextTags || baseTags.length > 0) {
    const tags = [...baseTags];
    for (const tag of contextTags ?? [])
      if (!tags.some((t) => t.toLowerCase() === tag.toLowerCase())) tags.push(tag);
    fields.contextTags = tags;
  }
  return { title: parse.cleanTitle || raw, listId: listId ?? chosenListId, fields };
}
