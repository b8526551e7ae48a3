// What each global shortcut does.

import { useCallback } from "react";
import { useNavigate } from "react-router";
import { requestNewTask } from "../../services/newTask";
import { togglePalette, toggleShortcutHelp, type ShortcutActionId } from "../../services/shortcuts";
import { toggleTheme } from "./toggleTheme";

const PLACES: Partial<Record<ShortcutActionId, string>> = {
  search: "/search",
  "go-dashboard": "/dashboard",
  "go-focus": "/focus",
  "go-calendar": "/calendar",
  "open-settings": "/settings",
};

export function useShortcutRunner(): (id: ShortcutActionId) => void {
  const navigate = useNavigate();
  return useCallback(
    (id: ShortcutActionId) => {
      const place = PLACES[id];
      if (place) {
        navigate(place);
        return;
      }
      switch (id) {
        case "command-palette":
          togglePalette();
          break;
        case "new-task":
          requestNewTask();
          break;
        case "toggle-theme":
          toggleTheme();
          break;
        case "show-help":
          toggleShortcutHelp();
          break;
      }
    },
    [navigate],
  );
}
