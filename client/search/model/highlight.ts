// Where the query occurs in a text, for highlighting: every occurrence, without regard to case,
// of the query as plain text (characters such as "+" or "." mean themselves).

export interface TextPart {
  text: string;
  match: boolean;
}

const escapeForRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

export function highlightParts(text: string, query: string): TextPart[] {
  const needle = query.trim();
  if (needle === "" || text === "") return text === "" ? [] : [{ text, match: false }];
  const pattern = new RegExp(escapeForRegExp(needle), "giu");
  const parts: TextPart[] = [];
  let last = 0;
  for (const found of text.matchAll(pattern)) {
    const at = found.index ?? 0;
    if (at > last) parts.push({ text: text.slice(last, at), match: false });
    parts.push({ text: found[0], match: true });
    last = at + found[0].length;
  }
  if (last < text.length) parts.push({ text: text.slice(last), match: false });
  return parts;
}
