// The settings page's search: a group matches when its whole text (title, hint and content, even
// while it is collapsed) holds the query, the text trimmed and lower-cased.

export function normaliseQuery(text: string): string {
  return text.trim().toLowerCase();
}

export function groupMatches(groupText: string, query: string): boolean {
  return query === "" || groupText.toLowerCase().includes(query);
}

/** The line shown when no group matches: the trimmed text in curly quotes. */
export function noMatchText(text: string): string {
  return `No settings match “${text.trim()}”.`;
}
