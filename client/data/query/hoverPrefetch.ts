// Hover prefetch: the moment between the pointer reaching a link or row and the click landing is
// spent loading the destination's module and data, so it usually opens fully cached.

import type { QueryClient } from "@tanstack/react-query";
import { queries } from "./catalogue";
import { appQueryClient } from "./client";
import { EDITOR_MODULE, warmLazyModule } from "./lazyModules";

/** Outlasts the gap between hover and click. */
export const PREFETCH_STALE = 30_000;

/** A sidebar list link is hovered or pressed: its list view in the default flags. */
export function prefetchList(listId: string, client: QueryClient = appQueryClient()): void {
  warmLazyModule("list");
  void client.prefetchQuery({
    ...queries.taskTree(listId, "list", false, false),
    staleTime: PREFETCH_STALE,
  });
}

/** A task row or board card is hovered or pressed: the editor and the task's subtree. */
export function prefetchTask(taskId: string, client: QueryClient = appQueryClient()): void {
  if (taskId.startsWith("temp-")) return;
  warmLazyModule(EDITOR_MODULE);
  void client.prefetchQuery({ ...queries.subtree(taskId), staleTime: PREFETCH_STALE });
}
