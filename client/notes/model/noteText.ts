// Small text rules of the note pane: the word count, the labels field, the save time.

/** Words and minutes of reading of a Markdown body. */
export function wordCount(markdown: string): { words: number; minutes: number } {
  const text = markdown
    .replace(/`{1,3}[^`]*`{1,3}/g, " ")
    .replace(/[#>*_~`\-[\]()!|=]/g, " ")
    .replace(/\s+/g, " ")
    .trim();
  const words = text === "" ? 0 : text.split(" ").length;
  return { words, minutes: words === 0 ? 0 : Math.max(1, Math.round(words / 200)) };
}

export function wordCountText(words: number, minutes: number): string {
  const n = words.toLocaleString();
  return `${n} ${words === 1 ? "word" : "words"} · ${minutes} min read`;
}

/** The labels field: split on ",", trimmed, empties and exact duplicates dropped. */
export function parseLabels(text: string): string[] {
  const out: string[] = [];
  for (const piece of text.split(",")) {
    const label = piece.trim();
    if (label !== "" && !out.includes(label)) out.push(label);
  }
  return out;
}

/** Local date and time: numeric day, short month, numeric hour, two-digit minute. */
export function savedTime(iso: string): string {
  return new Date(iso).toLocaleString(undefined, {
    day: "numeric",
    month: "short",
    hour: "numeric",
    minute: "2-digit",
  });
}

/** The title of the conflict copy filed for another device's version. */
export function conflictCopyTitle(title: string, at: Date): string {
  const stamp = at.toLocaleString(undefined, {
    day: "numeric",
    month: "short",
    hour: "numeric",
    minute: "2-digit",
  });
  return `${title.trim() || "Untitled"} (conflict copy ${stamp})`;
}
