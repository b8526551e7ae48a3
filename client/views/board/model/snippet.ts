// The description snippet of a card: the Markdown reduced to its plain words on one line.

const CODE_BLOCK = /(```|~~~)[\s\S]*?(\1|$)/g;
const CODE_SPAN = /`+[^`]*`+/g;
const IMAGE = /!\[([^\]]*)\]\([^)]*\)/g;
const LINK = /\[([^\]]*)\]\([^)]*\)/g;
const WIKILINK = /\[\[([^\]|]+)(\|([^\]]+))?\]\]/g;
const LINE_MARKER =
  /^[ \t]*(#{1,6}[ \t]+|(>[ \t]?)+|[-*+][ \t]+(\[[ xX]\][ \t]+)?|\d+[.)][ \t]+)/gm;
const MARK_CHARACTERS = /[*_~#>]/g;

/** The description without code, with link and image labels for their targets, as one line. */
export function descriptionSnippet(description: string | null | undefined): string {
  if (!description || !description.trim()) return "";
  return description
    .replace(CODE_BLOCK, " ")
    .replace(CODE_SPAN, " ")
    .replace(IMAGE, "$1")
    .replace(LINK, "$1")
    .replace(
      WIKILINK,
      (_match, target: string, _alias, label: string | undefined) => label ?? target,
    )
    .replace(LINE_MARKER, "")
    .replace(MARK_CHARACTERS, "")
    .replace(/\s+/g, " ")
    .trim();
}
