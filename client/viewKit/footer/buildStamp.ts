// The interface's build stamp ("<short commit>-<ISO time>", or just the time when the build had
// no commit): the footer shows the commit and the date.

export interface BuildStamp {
  commit: string | null;
  date: string | null;
}

export function parseBuildStamp(stamp: string | undefined): BuildStamp {
  const text = (stamp ?? "").trim();
  const withCommit = /^([0-9a-f]{4,40})-(\d{4}-\d{2}-\d{2})/i.exec(text);
  if (withCommit) return { commit: withCommit[1], date: withCommit[2] };
  const dateOnly = /^(\d{4}-\d{2}-\d{2})/.exec(text);
  return { commit: null, date: dateOnly ? dateOnly[1] : null };
}

/** The footer line: "© 2026 Tuvo · build abc1234 · 2026-01-05" (build part when known). */
export function footerText(productName: string, year: number, stamp: BuildStamp): string {
  let text = `© ${year} ${productName}`;
  if (stamp.commit) {
    text += ` · build ${stamp.commit}`;
    if (stamp.date) text += ` · ${stamp.date}`;
  }
  return text;
}
