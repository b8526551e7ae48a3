// Which workspace each list belongs to (a list without its own takes its parent's; one in none is
// in the personal workspace), for the workspace icon of a queue row.

import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { queries } from "../../data";
import type { Workspace } from "../../protocol";
import { listWorkspaceMap } from "../../tasks";

export type WorkspaceOfList = (listId: string | null) => Workspace | null;

export function useListWorkspaces(): WorkspaceOfList {
  const lists = useQuery(queries.lists()).data;
  const workspaces = useQuery(queries.workspaces()).data;
  return useMemo(() => {
    const byId = new Map((workspaces ?? []).map((w) => [w.id, w]));
    const personal = (workspaces ?? []).find((w) => w.isPersonal && w.role === "owner") ?? null;
    const map = listWorkspaceMap(lists ?? []);
    return (listId) => {
      if (!workspaces) return null;
      const id = listId === null ? null : (map.get(listId) ?? null);
      return id === null ? personal : (byId.get(id) ?? null);
    };
  }, [lists, workspaces]);
}
