// Wikilinks, shared by the editors and the renderer: "[[label]]" or "[[label|target]]", where the
// label has no "[", "]" or "|" and the target (an id) no "[" or "]"; both matched lazily and
// trimmed. Resolution against a set of link targets: the target id when it is among them, else
// the target whose title equals the label without regard to case (the last such one), else none.

/** One wikilink as written. `target` is "" when the link names none. */
export interface Wikilink {
  label: string;
  target: string;
}

/** What a link can point at: only `id` and `title` are read. */
export interface LinkTarget {
  id: string;
  title: string;
}

/**
 * The wikilink starting at `at` (which holds "[["): its parts and the index after it; null when
 * none starts there. `singleLine` also refuses line breaks inside (the rich editor's typing rule).
 */
export function wikilinkAt(
  text: string,
  at: number,
  singleLine = false,
): { link: Wikilink; end: number } | null {
  if (text[at] !== "[" || text[at + 1] !== "[") return null;
  const stopsLabel = (c: string) =>
    c === "[" || c === "]" || c === "|" || (singleLine && c === "\n");
  let j = at + 2;
  while (j < text.length && !stopsLabel(text[j])) j++;
  if (j === at + 2 || j >= text.length) return null;
  const label = text.slice(at + 2, j).trim();
  let target = "";
  let end: number;
  if (text[j] === "|") {
    let k = j + 1;
    while (
      k < text.length &&
      text[k] !== "[" &&
      text[k] !== "]" &&
      !(singleLine && text[k] === "\n")
    )
      k++;
    if (k === j + 1 || text[k] !== "]" || text[k + 1] !== "]") return null;
    target = text.slice(j + 1, k).trim();
    end = k + 2;
  } else {
    if (text[j] !== "]" || text[j + 1] !== "]") return null;
    end = j + 2;
  }
  if (label === "") return null;
  return { link: { label, target }, end };
}

/** Every wikilink of the text, in order. */
export function wikilinksIn(text: string): Wikilink[] {
  const out: Wikilink[] = [];
  for (let i = text.indexOf("[["); i !== -1;) {
    const found = wikilinkAt(text, i);
    if (found) {
      out.push(found.link);
      i = text.indexOf("[[", found.end);
    } else {
      i = text.indexOf("[[", i + 1);
    }
  }
  return out;
}

/** The wikilink as Markdown text. */
export function wikilinkText({ label, target }: Wikilink): string {
  return target ? `[[${label}|${target}]]` : `[[${label}]]`;
}

/** The id the link resolves to among `targets`, or null when it is broken. */
export function resolveWikilink(link: Wikilink, targets: readonly LinkTarget[]): string | null {
  if (link.target && targets.some((t) => t.id === link.target)) return link.target;
  const key = link.label.toLowerCase();
  let found: string | null = null;
  for (const t of targets) if (t.title.toLowerCase() === key) found = t.id;
  return found;
}
