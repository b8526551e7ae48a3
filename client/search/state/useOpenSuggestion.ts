// Choosing a suggestion, on the search page and in the command palette alike: a smart filter, a
// list or a note is a place to go; a workspace becomes the active one and the dashboard shows it;
// a task opens in the editor. A label is the caller's: the page searches for it, the palette goes
// to the search page with it.

import { useCallback } from "react";
import { useNavigate } from "react-router";
import type { SearchSuggestion } from "../../protocol";
import { useEditor } from "../../services/editorController";
import { setSetting } from "../../services/settings";

export function useOpenSuggestion(onLabel: (label: string) => void) {
  const navigate = useNavigate();
  const { open } = useEditor();
  return useCallback(
    (suggestion: SearchSuggestion) => {
      const id = encodeURIComponent(suggestion.id);
      switch (suggestion.kind) {
        case "filter":
          navigate(`/filter/${id}`);
          break;
        case "workspace":
          setSetting("activeWorkspaceId", suggestion.id);
          navigate("/");
          break;
        case "list":
          navigate(`/lists/${id}`);
          break;
        case "note":
          navigate(`/notes?note=${id}`);
          break;
        case "task":
          open(suggestion.id, { morph: false });
          break;
        case "label":
          onLabel(suggestion.label);
          break;
      }
    },
    [navigate, open, onLabel],
  );
}
