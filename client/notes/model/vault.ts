// The vault's rules: which notes the sidebar shows, blank notes, the labels in use, and the
// folder tree built from the notes' paths.

import type { NoteSummary, Workspace } from "../../protocol";

/** A note whose excerpt holds nothing but Markdown marks, brackets, dots and white space. */
export function isBlank(note: Pick<NoteSummary, "excerpt">): boolean {
  return note.excerpt.replace(/[#>*\-_`~[\]()\s.|=]/g, "") === "";
}

export interface VaultFilters {
  hiddenWorkspaceIds: readonly string[];
  /** The workspace the user owns that is marked personal (a note's null workspace). */
  personalWorkspaceId: string | null;
  emptyOnly: boolean;
  label: string | null;
  search: string;
}

/** The sidebar's working set, filtered in order: workspace, blankness, label, search. */
export function visibleNotes(notes: readonly NoteSummary[], f: VaultFilters): NoteSummary[] {
  const hidden = new Set(f.hiddenWorkspaceIds);
  const text = f.search.trim().toLowerCase();
  return notes.filter((n) => {
    if (!n.shared && hidden.has(n.workspaceId ?? f.personalWorkspaceId ?? "")) return false;
    if (f.emptyOnly && !isBlank(n)) return false;
    if (f.label !== null && !n.contextTags.includes(f.label)) return false;
    if (text === "") return true;
    return (
      n.title.toLowerCase().includes(text) ||
      n.excerpt.toLowerCase().includes(text) ||
      n.folder.toLowerCase().includes(text) ||
      n.contextTags.some((tag) => tag.toLowerCase().includes(text))
    );
  });
}

const collator = new Intl.Collator(undefined, { sensitivity: "base", numeric: true });
export const compareNames = (a: string, b: string) => collator.compare(a, b);

/** Every distinct label of the notes, sorted. */
export function labelsOf(notes: readonly NoteSummary[]): string[] {
  return [...new Set(notes.flatMap((n) => n.contextTags))].sort(compareNames);
}

/** The personal workspace the user owns. */
export function personalWorkspace(workspaces: readonly Workspace[] | undefined): Workspace | null {
  return workspaces?.find((w) => w.isPersonal && w.role === "owner") ?? null;
}

export interface FolderNode {
  path: string;
  name: string;
  notes: NoteSummary[];
  children: FolderNode[];
  /** Visible notes at or under this folder. */
  count: number;
}

export interface FolderTree {
  root: NoteSummary[];
  folders: FolderNode[];
}

/** Folders from the notes' paths; ancestors exist even with no notes of their own. */
export function buildFolderTree(notes: readonly NoteSummary[]): FolderTree {
  const byPath = new Map<string, FolderNode>();
  const top: FolderNode[] = [];
  const ensure = (path: string): FolderNode => {
    const found = byPath.get(path);
    if (found) return found;
    const slash = path.lastIndexOf("/");
    const node: FolderNode = {
      path,
      name: path.slice(slash + 1),
      notes: [],
      children: [],
      count: 0,
    };
    byPath.set(path, node);
    if (slash === -1) top.push(node);
    else ensure(path.slice(0, slash)).children.push(node);
    return node;
  };
  const root: NoteSummary[] = [];
  for (const note of notes) {
    if (note.folder === "") root.push(note);
    else ensure(note.folder).notes.push(note);
  }
  const finish = (nodes: FolderNode[]): number => {
    nodes.sort((a, b) => compareNames(a.name, b.name));
    let total = 0;
    for (const node of nodes) {
      node.count = node.notes.length + finish(node.children);
      total += node.count;
    }
    return total;
  };
  finish(top);
  return { root, folders: top };
}

/** Every distinct non-empty folder path of the notes, sorted. */
export function folderPaths(notes: readonly NoteSummary[]): string[] {
  const out = new Set<string>();
  for (const n of notes) {
    const parts = n.folder.split("/").filter(Boolean);
    for (let i = 1; i <= parts.length; i++) out.add(parts.slice(0, i).join("/"));
  }
  return [...out].sort(compareNames);
}

/** The parent of a folder path ("" at the top level). */
export const parentOf = (path: string) => path.slice(0, Math.max(0, path.lastIndexOf("/")));
export const nameOf = (path: string) => path.slice(path.lastIndexOf("/") + 1);

/** Where a folder dropped on `dest` goes; null when the drop does nothing or is refused. */
export function folderDropTarget(source: string, dest: string): string | null {
  if (dest === source || dest.startsWith(`${source}/`)) return null;
  const next = dest === "" ? nameOf(source) : `${dest}/${nameOf(source)}`;
  return next === source ? null : next;
}

/** A folder may be dropped on a zone unless it is the folder itself or lies under it. */
export function acceptsFolder(source: string, dest: string): boolean {
  return dest !== source && !dest.startsWith(`${source}/`);
}

/** The folders a folder may move to: every path but itself, its descendants and its parent. */
export function moveChoices(source: string, all: readonly string[]): string[] {
  const parent = parentOf(source);
  return all.filter((p) => acceptsFolder(source, p) && p !== parent);
}
