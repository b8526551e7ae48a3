// "Keyboard shortcuts" as one of the page's collapsible groups ("#shortcuts" opens it).

import { Keyboard } from "lucide-react";
import { SettingsGroup } from "../page/SettingsGroup";
import { ShortcutsSettings } from "../shortcuts/ShortcutsSettings";

export function ShortcutsGroup() {
  return (
    <SettingsGroup
      id="shortcuts"
      title="Keyboard shortcuts"
      hint="View and rebind your shortcuts"
      icon={Keyboard}
      anchor="shortcuts"
    >
      <ShortcutsSettings inGroup />
    </SettingsGroup>
  );
}
