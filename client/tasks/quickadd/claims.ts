/** A [start, end) range of characters of the typed text. */
export type TextRange = readonly [start: number, end: number];

/** Which characters of the text earlier recognition steps have consumed. */
export class Claims {
  private readonly used: Uint8Array;

  constructor(length: number) {
    this.used = new Uint8Array(length);
  }

  isFree([start, end]: TextRange): boolean {
    for (let i = start; i < end; i += 1) if (this.used[i]) return false;
    return true;
  }

  take([start, end]: TextRange): void {
    this.used.fill(1, start, end);
  }
}

/** Runs of two or more whitespace characters become one blank; the ends are trimmed. */
export function tidyWhitespace(text: string): string {
  return text.replace(/\s{2,}/g, " ").trim();
}

/** The text with the given ranges cut out, tidied. */
export function cutRanges(text: string, ranges: readonly TextRange[]): string {
  const sorted = [...ranges].sort((a, b) => a[0] - b[0]);
  let out = "";
  let at = 0;
  for (const [start, end] of sorted) {
    if (start > at) out += text.slice(at, start);
    at = Math.max(at, end);
  }
  out += text.slice(at);
  return tidyWhitespace(out);
}

export function rangesOverlap(a: TextRange, b: TextRange): boolean {
  return a[0] < b[1] && b[0] < a[1];
}

/** The range of a regular-expression match. */
export function matchRange(match: RegExpExecArray): TextRange {
  return [match.index, match.index + match[0].length];
}

/** The first match of a global or sticky-free pattern, scanning from the start. */
export function firstMatch(pattern: RegExp, text: string): RegExpExecArray | null {
  pattern.lastIndex = 0;
  const match = pattern.exec(text);
  pattern.lastIndex = 0;
  return match;
}

/** Every match of a global pattern, in text order. */
export function allMatches(pattern: RegExp, text: string): RegExpExecArray[] {
  pattern.lastIndex = 0;
  const out: RegExpExecArray[] = [];
  for (let m = pattern.exec(text); m; m = pattern.exec(text)) {
    out.push(m);
    if (m[0].length === 0) pattern.lastIndex += 1;
  }
  pattern.lastIndex = 0;
  return out;
}

/** Pattern text: a token begins at the start of the text or right after whitespace. */
export const TOKEN_START = String.raw`(?<!\S)`;
/** Pattern text: the token ends at a word boundary (letters and digits of any script). */
export const WORD_END = String.raw`(?![\p{L}\p{M}\p{N}_])`;
