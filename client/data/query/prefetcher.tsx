// The warm-up after sign-in, mounted once in the signed-in frame. It shows nothing.

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import type { ListViewStates } from "../../protocol";
import { useHiddenWorkspaceIds } from "../ports/settings";
import { queries } from "./catalogue";
import { hiddenKey, qk } from "./keys";
import { prefetchBasics, runLimited, treeJobs } from "./warmUp";

export function Prefetcher(): null {
  const client = useQueryClient();
  const hidden = useHiddenWorkspaceIds();
  // Observed like any view: this is also the sidebar's first load.
  const { data: lists } = useQuery(queries.lists());

  // Compared by content: a new array holding the same ids is no change.
  const hiddenIds = hiddenKey(hidden).join(",");
  useEffect(() => {
    prefetchBasics(client, hiddenIds === "" ? [] : hiddenIds.split(","));
  }, [client, hiddenIds]);

  useEffect(() => {
    if (!lists) return;
    let stopped = false;
    const viewStates = client.getQueryData<ListViewStates>(qk.listViewStates());
    void runLimited(treeJobs(client, lists, viewStates), undefined, () => stopped);
    return () => {
      stopped = true;
    };
  }, [client, lists]);

  return null;
}
