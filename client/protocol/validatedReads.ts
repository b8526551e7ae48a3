// The last answer of each read the service validates (it sends an ETag), kept for this run only,
// so a refetch of unchanged data is a conditional request answered "304 Not Modified": a few
// hundred bytes instead of the whole answer. Kept in memory, never persisted, at most
// `KEPT_BYTES` of text (least recently used first out); sign-out reloads the page, which forgets
// them all.

export const KEPT_BYTES = 16 * 1024 * 1024;

export interface KeptAnswer {
  etag: string;
  text: string;
}

const kept = new Map<string, KeptAnswer>();
let keptBytes = 0;

/** The kept answer for `url`, if any (and it becomes the most recently used). */
export function keptAnswer(url: string): KeptAnswer | undefined {
  const answer = kept.get(url);
  if (answer) {
    kept.delete(url);
    kept.set(url, answer);
  }
  return answer;
}

/** Keeps `text` as the answer for `url` under `etag`, dropping the oldest beyond the bound. */
export function keepAnswer(url: string, etag: string, text: string): void {
  forgetAnswer(url);
  if (text.length > KEPT_BYTES) return;
  kept.set(url, { etag, text });
  keptBytes += text.length;
  for (const [oldest, answer] of kept) {
    if (keptBytes <= KEPT_BYTES) break;
    kept.delete(oldest);
    keptBytes -= answer.text.length;
  }
}

export function forgetAnswer(url: string): void {
  const answer = kept.get(url);
  if (!answer) return;
  kept.delete(url);
  keptBytes -= answer.text.length;
}

/** Forgets every kept answer. */
export function forgetAnswers(): void {
  kept.clear();
  keptBytes = 0;
}
