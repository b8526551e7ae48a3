// How well a query matches a command's text (its label, a blank and its keywords), both
// lower-cased: the query's characters must appear in order, each looked for from just after the
// previous hit. A hit right after the previous one extends a streak (4 plus the streak's length);
// any other hit scores 1 and ends the streak; a hit at the start of the text or of a word (after a
// blank or "/") scores 3 more. Shorter texts win near-ties: 0.02 per character comes off. An
// empty query scores 0; no match is null.

export function fuzzyScore(query: string, text: string): number | null {
  const q = query.toLowerCase();
  const t = text.toLowerCase();
  if (q === "") return 0;
  let score = 0;
  let streak = 0;
  let previous: number | null = null;
  for (const ch of q) {
    const at = t.indexOf(ch, previous === null ? 0 : previous + 1);
    if (at < 0) return null;
    if (previous !== null && at === previous + 1) {
      streak += 1;
      score += 4 + streak;
    } else {
      streak = 0;
      score += 1;
    }
    if (at === 0 || t[at - 1] === " " || t[at - 1] === "/") score += 3;
    previous = at + ch.length - 1;
  }
  return score - 0.02 * t.length;
}
