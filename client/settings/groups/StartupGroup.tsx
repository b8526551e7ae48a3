// "Startup": resume where the person left off, or open a chosen home view.

import { Rocket } from "lucide-react";
import { setSetting, useSetting, type HomeView } from "../../services/settings";
import { SegmentedControl, Switch } from "../../ui";
import { SettingsGroup } from "../page/SettingsGroup";

const HOME_OPTIONS = [
  { value: "/dashboard", label: "Dashboard" },
  { value: "/filter/today", label: "Today" },
  { value: "/calendar", label: "Calendar" },
  { value: "/notes", label: "Notes" },
] as const;

export function StartupGroup() {
  const resume = useSetting("resumeLastView");
  const home = useSetting("homeView");
  return (
    <SettingsGroup
      id="startup"
      title="Startup"
      hint="Where the app opens on a cold start"
      icon={Rocket}
    >
      <p className="st-text">
        Resuming brings you back to the last view, list and open task when the app starts. This
        choice follows you across your devices.
      </p>
      <Switch
        label="Resume where you left off — reopen on the last view, list & task"
        checked={resume}
        onChange={(on) => setSetting("resumeLastView", on)}
      />
      {!resume && (
        <div className="st-row">
          <span className="st-row__label">Home view</span>
          <SegmentedControl<HomeView>
            label="Home view"
            options={HOME_OPTIONS}
            value={home}
            onChange={(value) => setSetting("homeView", value)}
          />
        </div>
      )}
    </SettingsGroup>
  );
}
