// "Feature visibility": a switch per secondary sidebar entry (its path in `hiddenFeatures`), and
// the assistant bubble.

import { Eye } from "lucide-react";
import { setSetting, useSetting } from "../../services/settings";
import { Badge, Icon, Switch } from "../../ui";
import { MORE } from "../../viewKit/navigation/moreEntries";
import { SettingsGroup } from "../page/SettingsGroup";

/** `hidden` with `path` shown (removed) or hidden (added once). */
export function withFeature(hidden: readonly string[], path: string, shown: boolean): string[] {
  const rest = hidden.filter((entry) => entry !== path);
  return shown ? rest : [...rest, path];
}

export function FeatureVisibilityGroup() {
  const hidden = useSetting("hiddenFeatures");
  const tuvoEnabled = useSetting("tuvoEnabled");
  return (
    <SettingsGroup
      id="features"
      title="Feature visibility"
      hint="Show or hide sidebar features"
      icon={Eye}
    >
      <p className="st-text">
        Hide features you don't use from the sidebar's “More” menu. Hidden pages still work if you
        visit them directly — flip any of these back on whenever you like.
      </p>
      <ul className="st-features">
        {MORE.map((entry) => (
          <li
            key={entry.to}
            className={entry.comingSoon ? "st-feature st-feature--soon" : "st-feature"}
          >
            {entry.comingSoon ? (
              <span className="st-feature__soon">
                <Icon icon={entry.icon} size={16} />
                <span>{entry.label}</span>
                <Badge>Coming soon</Badge>
              </span>
            ) : (
              <Switch
                label={
                  <span className="st-feature__label">
                    <Icon icon={entry.icon} size={16} />
                    {entry.label}
                  </span>
                }
                checked={!hidden.includes(entry.to)}
                onChange={(shown) =>
                  setSetting("hiddenFeatures", withFeature(hidden, entry.to, shown))
                }
              />
            )}
          </li>
        ))}
        <li className="st-feature">
          <Switch
            label="Tuvo assistant"
            checked={tuvoEnabled}
            onChange={(on) => setSetting("tuvoEnabled", on)}
          />
        </li>
      </ul>
    </SettingsGroup>
  );
}
