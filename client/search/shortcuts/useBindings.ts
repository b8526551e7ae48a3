// The effective shortcut of every action, following the settings.

import { useMemo } from "react";
import { resolveBindings, type Bindings } from "../../services/shortcuts";
import { useSetting } from "../../services/settings";

export function useBindings(): Bindings {
  const overrides = useSetting("keyboardShortcuts");
  return useMemo(() => resolveBindings(overrides), [overrides]);
}
