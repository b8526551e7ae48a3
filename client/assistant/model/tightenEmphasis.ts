// Emphasis written with spaces just inside its markers ("** done **") still renders as emphasis:
// the padding inside the markers is removed, one line at a time. List bullets, words_with_underscores
// and arithmetic ("2 * 3 * 4") are left alone.

const ARITHMETIC = /^[\d.,]+$/;
const BULLET = /^(\s*[*+-][ \t]+)([\s\S]*)$/;
const DOUBLE = /(\*\*|__)([ \t]*)([^\n]*?)([ \t]*)\1/g;
const SINGLE_STAR = /(^|[^\p{L}\p{N}_*])\*(?!\*)([ \t]*)([^*\n]*?)([ \t]*)\*(?!\*)/gu;
const SINGLE_UNDERSCORE = /(^|[^\p{L}\p{N}_])_(?!_)([ \t]*)([^_\n]*?)([ \t]*)_(?![\p{L}\p{N}_])/gu;

function keep(inner: string, marker: string, padded: boolean): boolean {
  const text = inner.trim();
  return !padded || !text || ARITHMETIC.test(text) || text.startsWith(marker[0]);
}

function tightenLine(line: string): string {
  const bullet = BULLET.exec(line);
  if (bullet) return bullet[1] + tightenLine(bullet[2]);
  let out = line.replace(
    DOUBLE,
    (whole, marker: string, open: string, inner: string, close: string) =>
      keep(inner, marker, Boolean(open || close)) ? whole : `${marker}${inner}${marker}`,
  );
  for (const [pattern, marker] of [
    [SINGLE_STAR, "*"],
    [SINGLE_UNDERSCORE, "_"],
  ] as const) {
    out = out.replace(
      pattern,
      (whole, before: string, open: string, inner: string, close: string) =>
        keep(inner, marker, Boolean(open || close)) ? whole : `${before}${marker}${inner}${marker}`,
    );
  }
  return out;
}

export function tightenEmphasis(text: string): string {
  return text.split("\n").map(tightenLine).join("\n");
}
