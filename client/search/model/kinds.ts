// How each kind of suggestion and each result group is shown: its header and icon, and where
// opening one of its rows goes.

import {
  Book,
  Briefcase,
  Calendar,
  Circle,
  Clock,
  Folder,
  Hourglass,
  List,
  Star,
  Tag,
  Target,
  type LucideIcon,
} from "lucide-react";
import type { SearchResults, SearchSuggestion, SuggestionKind } from "../../protocol";

export const SUGGESTION_HEADERS: Record<SuggestionKind, string> = {
  filter: "Smart filters",
  label: "Labels",
  workspace: "Workspaces",
  list: "Lists & projects",
  task: "Tasks",
  note: "Notes",
};

const FILTER_ICONS: Record<string, LucideIcon> = {
  today: Calendar,
  overdue: Clock,
  upcoming: Calendar,
  waiting: Hourglass,
  next: Star,
  completed: Circle,
};

export function suggestionIcon(suggestion: SearchSuggestion): LucideIcon {
  switch (suggestion.kind) {
    case "filter":
      return FILTER_ICONS[suggestion.id] ?? Circle;
    case "label":
      return Tag;
    case "workspace":
      return Briefcase;
    case "list":
      return suggestion.hint === "Folder" ? Folder : List;
    case "task":
      return Circle;
    case "note":
      return Book;
  }
}

export type ResultGroupKey = keyof SearchResults;

export interface ResultGroup {
  key: ResultGroupKey;
  header: string;
  icon: LucideIcon;
}

/** The result groups, always in this order. */
export const RESULT_GROUPS: readonly ResultGroup[] = [
  { key: "tasks", header: "Tasks", icon: Circle },
  { key: "notes", header: "Notes", icon: Book },
  { key: "lists", header: "Lists & projects", icon: List },
  { key: "goals", header: "Goals", icon: Target },
];

/** Where a result row of a group goes; tasks open in the editor instead. */
export function resultPath(group: Exclude<ResultGroupKey, "tasks">, id: string): string {
  const encoded = encodeURIComponent(id);
  switch (group) {
    case "notes":
      return `/notes?note=${encoded}`;
    case "lists":
      return `/lists/${encoded}`;
    case "goals":
      return `/goals?goal=${encoded}`;
  }
}
