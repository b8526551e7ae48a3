// "Display": theme, accent colour, true black, the estimate prefix, density, sounds and haptics.

import { Palette } from "lucide-react";
import {
  ACCENTS,
  ACCENT_TONES,
  playSound,
  setSetting,
  useSetting,
  type Density,
  type Theme,
} from "../../services/settings";
import { SegmentedControl, Switch } from "../../ui";
import { cx } from "../../ui/cx";
import { SettingsGroup } from "../page/SettingsGroup";

const THEME_OPTIONS = [
  { value: "system", label: "System" },
  { value: "light", label: "Light" },
  { value: "dark", label: "Dark" },
] as const;

const DENSITY_OPTIONS = [
  { value: "comfortable", label: "Comfortable" },
  { value: "compact", label: "Compact" },
] as const;

export function DisplayGroup() {
  const theme = useSetting("theme");
  const accent = useSetting("accent");
  const oledDark = useSetting("oledDark");
  const showTimeEstimate = useSetting("showTimeEstimate");
  const density = useSetting("density");
  const soundEnabled = useSetting("soundEnabled");
  const hapticsEnabled = useSetting("hapticsEnabled");
  return (
    <SettingsGroup
      id="display"
      title="Display"
      hint="Theme, accent colour, sound & haptics"
      icon={Palette}
    >
      <p className="st-text">Tune how tasks are shown across every view.</p>
      <div className="st-row">
        <span className="st-row__label">Theme</span>
        <SegmentedControl<Theme>
          label="Theme"
          options={THEME_OPTIONS}
          value={theme}
          onChange={(value) => setSetting("theme", value)}
        />
      </div>
      <div className="st-row">
        <span className="st-row__label" id="st-accent-label">
          Accent colour
        </span>
        <div className="st-swatches" role="radiogroup" aria-labelledby="st-accent-label">
          {ACCENTS.map((name) => (
            <button
              key={name}
              type="button"
              role="radio"
              aria-checked={accent === name}
              aria-label={ACCENT_TONES[name].label}
              title={ACCENT_TONES[name].label}
              className={cx("st-swatch", accent === name && "st-swatch--on")}
              style={{ background: ACCENT_TONES[name].light }}
              onClick={() => setSetting("accent", name)}
            />
          ))}
        </div>
      </div>
      <Switch
        label="True black (OLED) — pure-black dark mode; saves battery on OLED phones"
        checked={oledDark}
        onChange={(on) => setSetting("oledDark", on)}
      />
      <Switch
        label={
          <>
            Show time estimate at start of task (e.g. <code>[1h]</code>)
          </>
        }
        checked={showTimeEstimate}
        onChange={(on) => setSetting("showTimeEstimate", on)}
      />
      <div className="st-row st-row--stacked">
        <span className="st-row__label">Density</span>
        <SegmentedControl<Density>
          label="Density"
          options={DENSITY_OPTIONS}
          value={density}
          onChange={(value) => setSetting("density", value)}
        />
        <p className="st-note">
          Comfortable gives every row breathing room; Compact tightens rows, cards and the task
          editor to fit more on screen. Applies across List, Board and the editor.
        </p>
      </div>
      <Switch
        label="Sound effects — subtle audio cues when you complete, add, move or delete a task"
        checked={soundEnabled}
        onChange={(on) => {
          setSetting("soundEnabled", on);
          if (on) playSound("select");
        }}
      />
      <Switch
        label="Haptics — gentle vibration on key actions (phones & the native apps)"
        checked={hapticsEnabled}
        onChange={(on) => setSetting("hapticsEnabled", on)}
      />
    </SettingsGroup>
  );
}
