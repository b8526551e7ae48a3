// The description editor's "[[" autocomplete: the query being typed, and the text after a choice.

/** The text between the last "[[" before the caret and the caret, or null when there is none or
 *  it holds "]]", a line break or "|". */
export function linkQueryAt(text: string, caret: number): string | null {
  const before = text.slice(0, caret);
  const open = before.lastIndexOf("[[");
  if (open === -1) return null;
  const query = before.slice(open + 2);
  return /\]\]|\n|\|/.test(query) ? null : query;
}

/** Replaces the "[[" query before the caret with the task's wikilink; the caret goes after it. */
export function chooseLink(
  text: string,
  caret: number,
  task: { id: string; title: string },
): { text: string; caret: number } {
  const open = text.slice(0, caret).lastIndexOf("[[");
  const link = `[[${task.title.replace(/[[\]|]/g, "")}|${task.id}]]`;
  return { text: text.slice(0, open) + link + text.slice(caret), caret: open + link.length };
}
