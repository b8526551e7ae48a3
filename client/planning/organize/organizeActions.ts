// Applying an organize suggestion: the request, then the broad refresh (which also reads the
// suggestions again). Not optimistic: the page waits for the service, which says how many tasks
// it changed.

import { useCallback } from "react";
import { useRefresh } from "../../data";
import { api, type OrganizeApplied, type OrganizeSuggestion } from "../../protocol";
import { toast, toastError } from "../../services";
import { APPLY_FAILED, appliedMessage } from "./organizeText";

/** Resolves with the result, or null when it failed (the failure has been toasted). */
export function useApplySuggestion(): (s: OrganizeSuggestion) => Promise<OrganizeApplied | null> {
  const refresh = useRefresh();
  return useCallback(
    async (s: OrganizeSuggestion) => {
      let result: OrganizeApplied;
      try {
        result = await api.applyOrganize({
          kind: s.kind,
          tag: s.tag,
          listName: s.listName,
          taskIds: s.taskIds,
        });
      } catch (error) {
        toastError(error, APPLY_FAILED);
        return null;
      }
      toast.success(appliedMessage(s, result));
      void refresh().catch(() => {});
      return result;
    },
    [refresh],
  );
}
