// The service's search, for the service stand-in (fakeService.ts): suggestions while typing and
// the grouped results, over the stand-in's tasks, lists, notes and workspaces. The same rules as
// the service's (reads/search.cpp and its index): every word typed must start a word of the
// title, labels or body ("#work": of the labels), without regard to case or diacritics; per kind,
// things whose title holds every word first, then open before completed or archived, then the
// most recently changed. The service also ranks by its index's relevance between the last two;
// the stand-in cannot, so tests that depend on it tie nothing else. Goals are not kept here.
// The stand-in's replay of the service's own answers (fakeService.test.ts) holds it to the rules.

import type {
  ListNode,
  SearchResultItem,
  SearchResults,
  SearchSuggestion,
  Task,
  Workspace,
} from "../../protocol";

/** A note as the stand-in keeps it for search. */
export interface FakeNote {
  id: string;
  title: string;
  content?: string;
  folder?: string;
  contextTags?: string[];
  isArchived?: boolean;
  updatedAt?: string;
}

export interface SearchWorld {
  tasks: readonly Task[];
  /** Every list, flattened. */
  lists: readonly ListNode[];
  notes: readonly FakeNote[];
  workspaces: readonly Workspace[];
}

interface Term {
  text: string;
  labelOnly: boolean;
}

const MAX_TERMS = 8;
const WORD = /[\p{L}\p{N}\p{M}]+/gu;
const SNIPPET_LENGTH = 140;
const LIMITS = {
  suggest: { filters: 3, labels: 4, workspaces: 3, lists: 5, tasks: 6, notes: 4 },
  results: { tasks: 50, notes: 30, lists: 20 },
};

const SMART_FILTERS = [
  { name: "today", title: "Today", words: "due" },
  { name: "overdue", title: "Overdue", words: "late past due" },
  { name: "upcoming", title: "Upcoming", words: "soon future scheduled" },
  { name: "waiting", title: "Waiting for", words: "blocked delegated" },
  { name: "next", title: "Flagged", words: "next actions star" },
  { name: "completed", title: "Completed", words: "done finished" },
];

const fold = (text: string) =>
  text
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase();

function wordsOf(text: string): { word: string; start: number; end: number }[] {
  return [...text.matchAll(WORD)].map((m) => ({
    word: m[0],
    start: m.index ?? 0,
    end: (m.index ?? 0) + m[0].length,
  }));
}

export function parseTerms(query: string): Term[] {
  const out: Term[] = [];
  const seen: string[] = [];
  for (const { word, start } of wordsOf(query)) {
    if (out.length === MAX_TERMS) break;
    const marked =
      start > 0 && "#@".includes(query[start - 1]) && (start === 1 || /\s/.test(query[start - 2]));
    const key = fold(word);
    const at = seen.indexOf(key);
    if (at >= 0) {
      if (!marked) out[at].labelOnly = false;
      continue;
    }
    seen.push(key);
    out.push({ text: word, labelOnly: marked });
  }
  return out;
}

const startsAWord = (text: string, term: string) =>
  wordsOf(fold(text)).some(({ word }) => word.startsWith(fold(term)));

function matches(title: string, labels: readonly string[], body: string, terms: Term[]): boolean {
  return (
    terms.length > 0 &&
    terms.every(
      (t) =>
        labels.some((l) => startsAWord(l, t.text)) ||
        (!t.labelOnly && (startsAWord(title, t.text) || startsAWord(body, t.text))),
    )
  );
}

/** Every word that is not label-only starts a word of `text` (and there is one). */
function matchesWords(text: string, terms: Term[]): boolean {
  const plain = terms.filter((t) => !t.labelOnly);
  return plain.length > 0 && plain.every((t) => startsAWord(text, t.text));
}

function inTitle(title: string, labels: readonly string[], terms: Term[]): boolean {
  return terms.every((t) =>
    t.labelOnly ? labels.some((l) => startsAWord(l, t.text)) : startsAWord(title, t.text),
  );
}

/** Markdown as plain text: marks, link addresses and extra white space left out. */
function plainText(markdown: string): string {
  return markdown
    .split("\n")
    .map((line) => line.replace(/^\s*(#{1,6}\s+|[-*+]\s+(\[[ xX]\]\s+)?|\d+[.)]\s+|>\s*)/, ""))
    .join(" ")
    .replace(/!?\[([^\]]*)\]\([^)]*\)/g, "$1")
    .replace(/\[\[([^\]|]*)(\|[^\]]*)?\]\]/g, "$1")
    .replace(/(\*\*|__|~~|`|\*|_)/g, "")
    .replace(/\s+/g, " ")
    .trim();
}

function snippetOf(body: string, terms: Term[]): string {
  const wanted = terms.filter((t) => !t.labelOnly).map((t) => fold(t.text));
  if (wanted.length === 0) return "";
  const plain = Array.from(plainText(body));
  const text = plain.join("");
  const words = wordsOf(text).map((w) => ({
    ...w,
    // In code points, as the service counts.
    start: Array.from(text.slice(0, w.start)).length,
    end: Array.from(text.slice(0, w.end)).length,
  }));
  const hit = words.find((w) => wanted.some((t) => fold(w.word).startsWith(t)));
  if (!hit) return "";
  let begin = Math.max(0, hit.start - 40);
  if (begin > 0) begin = words.find((w) => w.start >= begin)?.start ?? hit.start;
  let end = Math.min(plain.length, begin + SNIPPET_LENGTH);
  if (end < plain.length) {
    const last = [...words].reverse().find((w) => w.end <= end && w.start >= begin);
    if (last && last.end > hit.start) end = last.end;
  }
  return `${begin > 0 ? "…" : ""}${plain.slice(begin, end).join("")}${end < plain.length ? "…" : ""}`;
}

interface Doc {
  id: string;
  title: string;
  labels: readonly string[];
  body: string;
  inactive: boolean;
  updatedAt: string;
  hint: string | undefined;
}

function best(docs: Doc[], terms: Term[], limit: number): Doc[] {
  return docs
    .filter((d) => matches(d.title, d.labels, d.body, terms))
    .map((d) => ({ d, title: inTitle(d.title, d.labels, terms) }))
    .sort(
      (a, b) =>
        Number(b.title) - Number(a.title) ||
        Number(a.d.inactive) - Number(b.d.inactive) ||
        (a.d.updatedAt < b.d.updatedAt ? 1 : a.d.updatedAt > b.d.updatedAt ? -1 : 0) ||
        (a.d.id < b.d.id ? -1 : a.d.id > b.d.id ? 1 : 0),
    )
    .slice(0, limit)
    .map(({ d }) => d);
}

const joined = (...parts: (string | false | undefined)[]) =>
  parts.filter((p): p is string => !!p).join(" · ") || undefined;

function documents(world: SearchWorld) {
  const listName = (id: string | null) => world.lists.find((l) => l.id === id)?.name;
  const byId = new Map(world.tasks.map((t) => [t.id, t]));
  const tasks: Doc[] = world.tasks.map((t) => {
    const parent = t.parentTaskId ? byId.get(t.parentTaskId) : undefined;
    return {
      id: t.id,
      title: t.title,
      labels: t.contextTags,
      body: t.description ?? "",
      inactive: t.completedAt !== null,
      updatedAt: t.updatedAt,
      hint: joined(
        listName(t.listId ?? parent?.listId ?? null),
        t.completedAt !== null && "Completed",
      ),
    };
  });
  const notes: Doc[] = world.notes.map((n) => ({
    id: n.id,
    title: n.title,
    labels: n.contextTags ?? [],
    body: n.content ?? "",
    inactive: !!n.isArchived,
    updatedAt: n.updatedAt ?? "",
    hint: joined(n.folder, n.isArchived && "Archived"),
  }));
  const lists: Doc[] = world.lists.map((l) => ({
    id: l.id,
    title: l.name,
    labels: [],
    body: "",
    inactive: !!l.isArchived,
    // Lists carry no change time: those that tie go by id.
    updatedAt: "",
    hint: l.isFolder ? "Folder" : l.isArchived ? "Archived" : undefined,
  }));
  return { tasks, notes, lists };
}

function labelsInUse(world: SearchWorld) {
  const byKey = new Map<string, { name: string; tasks: number; notes: number }>();
  const add = (label: string, kind: "tasks" | "notes") => {
    const key = label.toLowerCase();
    const entry = byKey.get(key) ?? { name: label, tasks: 0, notes: 0 };
    if (label < entry.name) entry.name = label;
    entry[kind] += 1;
    byKey.set(key, entry);
  };
  for (const t of world.tasks) for (const l of t.contextTags) add(l, "tasks");
  for (const n of world.notes) for (const l of n.contextTags ?? []) add(l, "notes");
  return [...byKey.entries()].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([, v]) => v);
}

const count = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

export function fakeSuggestions(world: SearchWorld, q: string): SearchSuggestion[] {
  const terms = parseTerms(q);
  if (terms.length === 0) return [];
  const limits = LIMITS.suggest;
  const out: SearchSuggestion[] = [];
  if (!terms.some((t) => t.labelOnly)) {
    for (const f of SMART_FILTERS) {
      if (matchesWords(`${f.title} ${f.name} ${f.words}`, terms)) {
        out.push({ kind: "filter", id: f.name, label: f.title, hint: "Smart filter" });
      }
    }
    out.splice(limits.filters);
  }
  const labels = labelsInUse(world)
    .filter((l) => matches("", [l.name], "", terms))
    .slice(0, limits.labels);
  for (const l of labels) {
    const hint = joined(
      l.tasks > 0 && count(l.tasks, "task", "tasks"),
      l.notes > 0 && count(l.notes, "note", "notes"),
    );
    out.push({ kind: "label", id: l.name, label: l.name, ...(hint ? { hint } : {}) });
  }
  const workspaces = world.workspaces
    .filter((w) => matches(w.name, [], "", terms))
    .slice(0, limits.workspaces);
  for (const w of workspaces) {
    const hint = w.role === "owner" ? undefined : (w.ownerEmail ?? undefined);
    out.push({ kind: "workspace", id: w.id, label: w.name, ...(hint ? { hint } : {}) });
  }
  const docs = documents(world);
  for (const [kind, list, limit] of [
    ["list", docs.lists, limits.lists],
    ["task", docs.tasks, limits.tasks],
    ["note", docs.notes, limits.notes],
  ] as const) {
    for (const d of best(list, terms, limit)) {
      out.push({ kind, id: d.id, label: d.title, ...(d.hint ? { hint: d.hint } : {}) });
    }
  }
  return out;
}

export function fakeResults(world: SearchWorld, q: string): Required<SearchResults> {
  const terms = parseTerms(q);
  const empty = { tasks: [], notes: [], lists: [], goals: [] };
  if (terms.length === 0) return empty;
  const docs = documents(world);
  const item = (d: Doc, note: boolean): SearchResultItem => {
    let snippet = snippetOf(d.body, terms);
    if (!snippet && note) snippet = Array.from(plainText(d.body)).slice(0, 200).join("");
    return {
      id: d.id,
      title: d.title,
      ...(snippet ? { snippet } : {}),
      ...(d.hint ? { hint: d.hint } : {}),
    };
  };
  return {
    tasks: best(docs.tasks, terms, LIMITS.results.tasks).map((d) => item(d, false)),
    notes: best(docs.notes, terms, LIMITS.results.notes).map((d) => item(d, true)),
    lists: best(docs.lists, terms, LIMITS.results.lists).map((d) => item(d, false)),
    goals: [],
  };
}
