// "Display appearance": how many lines a task title may take on a phone.

import { Rows3 } from "lucide-react";
import { setSetting, useSetting } from "../../services/settings";
import { SegmentedControl } from "../../ui";
import { SettingsGroup } from "../page/SettingsGroup";

const LINES = [1, 2, 3, 4, 6] as const;
const LINE_OPTIONS = LINES.map((n) => ({
  value: String(n),
  label: `${n} ${n === 1 ? "line" : "lines"}`,
}));

export function AppearanceGroup() {
  const lines = useSetting("mobileTaskLines");
  return (
    <SettingsGroup
      id="appearance"
      title="Display appearance"
      hint="How much of each task shows on mobile"
      icon={Rows3}
    >
      <div className="st-row st-row--stacked">
        <span className="st-row__label">Max lines per task (mobile)</span>
        <SegmentedControl<string>
          label="Max lines per task (mobile)"
          options={LINE_OPTIONS}
          value={String(lines)}
          onChange={(value) => setSetting("mobileTaskLines", Number(value))}
        />
        <p className="st-note">Applies to the narrow (phone) layout only.</p>
      </div>
    </SettingsGroup>
  );
}
