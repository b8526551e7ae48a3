// Three-way merge of note bodies by lines (node-diff3): changes each side made to different
// lines are all kept; where both sides changed the same lines differently, the local side's
// lines are kept and the merge reports a conflict (the caller keeps the other version elsewhere).

import { diff3Merge } from "node-diff3";

export interface TextMerge {
  text: string;
  /** Both sides changed the same lines differently; `text` holds the local side there. */
  conflict: boolean;
}

/** Merges `mine` and `theirs`, both edited from `base`. */
export function mergeText(base: string, mine: string, theirs: string): TextMerge {
  if (mine === theirs || theirs === base) return { text: mine, conflict: false };
  if (mine === base) return { text: theirs, conflict: false };
  const lines: string[] = [];
  let conflict = false;
  for (const region of diff3Merge(mine.split("\n"), base.split("\n"), theirs.split("\n"))) {
    if (region.ok) {
      lines.push(...region.ok);
    } else {
      conflict = true;
      lines.push(...region.conflict.a);
    }
  }
  return { text: lines.join("\n"), conflict };
}

/** The fields of a note a device edits. */
export interface NoteFields {
  title: string;
  folder: string;
  content: string;
  contextTags: string[];
}

const sameTags = (a: readonly string[], b: readonly string[]) =>
  a.length === b.length && a.every((tag, i) => tag === b[i]);

/** A field changed on one side only takes that side; changed on both, the local side wins. */
function pick<T>(base: T, mine: T, theirs: T, same: (a: T, b: T) => boolean): T {
  return same(mine, base) ? theirs : mine;
}

export function mergeNote(
  base: NoteFields,
  mine: NoteFields,
  theirs: NoteFields,
): { fields: NoteFields; conflict: boolean } {
  const body = mergeText(base.content, mine.content, theirs.content);
  const eq = (a: string, b: string) => a === b;
  return {
    fields: {
      title: pick(base.title, mine.title, theirs.title, eq),
      folder: pick(base.folder, mine.folder, theirs.folder, eq),
      contextTags: pick(base.contextTags, mine.contextTags, theirs.contextTags, sameTags),
      content: body.text,
    },
    conflict: body.conflict,
  };
}

export function sameFields(a: NoteFields, b: NoteFields): boolean {
  return (
    a.title === b.title &&
    a.folder === b.folder &&
    a.content === b.content &&
    sameTags(a.contextTags, b.contextTags)
  );
}
