import type { ListNode, Task } from "../../protocol/records";
import {
  allMatches,
  Claims,
  cutRanges,
  firstMatch,
  matchRange,
  TOKEN_START,
  WORD_END,
  type TextRange,
} from "./claims";
import { findDue } from "./dueGrammar";
import { dueLabel } from "./dueLabel";
import { EFFORT_TOKEN, effortLabel, effortMinutes } from "./effort";

export type QuickChipKind = "due" | "list" | "label" | "priority" | "effort";
export type QuickChipIcon = "calendar" | "list" | "tag" | "flag" | "clock";

/** One recognised token, shown as a removable chip above the composer. */
export interface QuickChip {
  kind: QuickChipKind;
  icon: QuickChipIcon;
  /** The text shown: "Tomorrow 3pm", the list's own name, the label, "P2", "30m". */
  label: string;
  /** The characters of the text the chip occupies (a due chip may have two ranges). */
  ranges: TextRange[];
  /** Priority chips: the level. */
  priority?: 1 | 2 | 3;
  /** Label chips: the label. */
  tag?: string;
}

type QuickAddFieldKey = "priority" | "effort" | "dueAt" | "listId" | "contextTags";

/** The task fields a capture line may imply (a partial `Task`; only detected members are set). */
export type QuickAddFields = { [K in QuickAddFieldKey]?: NonNullable<Task[K]> };

export interface QuickAddList {
  id: string;
  name: string;
}

export interface QuickAddCtx {
  /** The lists a task may be filed in (writable, not folders), depth-first. */
  lists: readonly QuickAddList[];
  /** The user's existing labels. */
  labels: readonly string[];
  /** The current local time; the clock by default. */
  now?: Date;
}

export interface QuickAddParse {
  cleanTitle: string;
  /** In the order of each chip's first range in the text. */
  chips: QuickChip[];
  fields: QuickAddFields;
  matched: boolean;
}

const PRIORITY_TOKEN = new RegExp(`${TOKEN_START}!?p([123])${WORD_END}`, "iu");
const NAME_BODY = String.raw`[\p{L}\p{N}][\p{L}\p{M}\p{N}_-]*`;
const HASH_TOKEN = new RegExp(`${TOKEN_START}#(${NAME_BODY})`, "gu");
const AT_TOKEN = new RegExp(`${TOKEN_START}@(${NAME_BODY})`, "gu");

const ICONS: Readonly<Record<QuickChipKind, QuickChipIcon>> = {
  due: "calendar",
  list: "list",
  label: "tag",
  priority: "flag",
  effort: "clock",
};

const same = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** An existing label equal to `name`, else to "@" + `name` (case-insensitively), else `name`. */
function resolveLabel(name: string, labels: readonly string[]): string {
  return labels.find((l) => same(l, name)) ?? labels.find((l) => same(l, `@${name}`)) ?? name;
}

/**
 * Reads a capture line such as "Email Sam tomorrow 3pm #work !p2 ~30m" into a clean title and the
 * fields it implies. Tokens are recognised in a fixed order (priority, effort, due, "#" lists and
 * labels, "@" labels); each step uses only characters no earlier step consumed.
 */
export function parseQuickAdd(text: string, ctx: QuickAddCtx): QuickAddParse {
  const now = ctx.now ?? new Date();
  const claims = new Claims(text.length);
  const chips: QuickChip[] = [];
  const fields: QuickAddFields = {};
  const add = (chip: Omit<QuickChip, "icon">) => {
    chip.ranges.forEach((r) => claims.take(r));
    chips.push({ ...chip, icon: ICONS[chip.kind] });
  };

  // 1. Priority: only the first token counts.
  const priority = firstMatch(PRIORITY_TOKEN, text);
  if (priority) {
    const level = Number(priority[1]) as 1 | 2 | 3;
    fields.priority = level;
    add({ kind: "priority", label: `P${level}`, ranges: [matchRange(priority)], priority: level });
  }

  // 2. Effort: the first "~" token with a valid value.
  for (const match of allMatches(EFFORT_TOKEN, text)) {
    const range = matchRange(match);
    if (!claims.isFree(range)) continue;
    const minutes = effortMinutes(match[0].slice(1));
    if (minutes === null) continue;
    fields.effort = minutes;
    add({ kind: "effort", label: effortLabel(minutes), ranges: [range] });
    break;
  }

  // 3. Due date and time.
  const due = findDue(text, now, claims);
  if (due) {
    fields.dueAt = due.date.toISOString();
    add({ kind: "due", label: dueLabel(due.date, due.hasTime, now), ranges: due.ranges });
  }

  // 4. "#": a list by name (the first only), else a label.
  const hashLabels: string[] = [];
  const atLabels: string[] = [];
  const known = (label: string) => [...hashLabels, ...atLabels].some((l) => same(l, label));
  for (const match of allMatches(HASH_TOKEN, text)) {
    const range = matchRange(match);
    if (!claims.isFree(range)) continue;
    const name = match[1];
    const list = ctx.lists.find((l) => same(l.name, name));
    if (list) {
      if (fields.listId !== undefined) continue;
      fields.listId = list.id;
      add({ kind: "list", label: list.name, ranges: [range] });
      continue;
    }
    const label = resolveLabel(name, ctx.labels);
    if (known(label)) continue;
    hashLabels.push(label);
    add({ kind: "label", label, ranges: [range], tag: label });
  }

  // 5. "@": always a label.
  for (const match of allMatches(AT_TOKEN, text)) {
    const range = matchRange(match);
    if (!claims.isFree(range)) continue;
    const label = resolveLabel(match[1], ctx.labels);
    if (known(label)) continue;
    atLabels.push(label);
    add({ kind: "label", label, ranges: [range], tag: label });
  }

  // 6–7.
  if (hashLabels.length + atLabels.length > 0) fields.contextTags = [...hashLabels, ...atLabels];
  chips.sort((a, b) => a.ranges[0][0] - b.ranges[0][0]);
  return {
    cleanTitle: cutRanges(
      text,
      chips.flatMap((c) => c.ranges),
    ),
    chips,
    fields,
    matched: chips.length > 0,
  };
}

/** The text with only this chip's tokens cut out, tidied like a clean title. */
export function removeChipFromTitle(text: string, chip: Pick<QuickChip, "ranges">): string {
  return cutRanges(text, chip.ranges);
}

/** The list fields that decide whether a composer may file a task in a list. */
export interface ListChoiceSource extends Pick<ListNode, "id" | "name" | "isFolder" | "access"> {
  children: readonly ListChoiceSource[];
}

/**
 * The lists a task may be filed in from a composer: every list of the tree that is not a folder
 * and is not read-only, in depth-first order.
 */
export function quickAddLists(tree: readonly ListChoiceSource[]): QuickAddList[] {
  const out: QuickAddList[] = [];
  const walk = (nodes: readonly ListChoiceSource[]) => {
    for (const node of nodes) {
      if (!node.isFolder && node.access !== "read") out.push({ id: node.id, name: node.name });
      walk(node.children ?? []);
    }
  };
  walk(tree);
  return out;
}
