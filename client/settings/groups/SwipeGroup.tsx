// "Swipe actions": what a left or right swipe on a task row does on a phone.

import { MoveHorizontal } from "lucide-react";
import { setSetting, useSetting, type SettingKey } from "../../services/settings";
import { SettingsGroup } from "../page/SettingsGroup";

const ACTIONS = [
  { value: "complete", label: "Complete" },
  { value: "delete", label: "Delete" },
  { value: "today", label: "Move to today" },
  { value: "tomorrow", label: "Move to tomorrow" },
] as const;
const NONE = { value: "none", label: "Nothing" } as const;

type SwipeKey = Extract<
  SettingKey,
  "swipeLeftPrimary" | "swipeLeftSecondary" | "swipeRightPrimary" | "swipeRightSecondary"
>;

const PICKERS: readonly { key: SwipeKey; label: string; secondary: boolean }[] = [
  { key: "swipeLeftPrimary", label: "Swipe left", secondary: false },
  { key: "swipeLeftSecondary", label: "Long swipe left", secondary: true },
  { key: "swipeRightPrimary", label: "Swipe right", secondary: false },
  { key: "swipeRightSecondary", label: "Long swipe right", secondary: true },
];

function SwipePicker({
  setting,
  label,
  secondary,
}: {
  setting: SwipeKey;
  label: string;
  secondary: boolean;
}) {
  const value = useSetting(setting);
  const options = secondary ? [...ACTIONS, NONE] : ACTIONS;
  return (
    <label className="st-row">
      <span className="st-row__label">{label}</span>
      <select
        className="st-select"
        value={value}
        onChange={(event) => setSetting(setting, event.target.value)}
      >
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </label>
  );
}

export function SwipeGroup() {
  return (
    <SettingsGroup
      id="swipe"
      title="Swipe actions"
      hint="What a left/right swipe on a task does (mobile)"
      icon={MoveHorizontal}
    >
      {PICKERS.map((picker) => (
        <SwipePicker
          key={picker.key}
          setting={picker.key}
          label={picker.label}
          secondary={picker.secondary}
        />
      ))}
      <p className="st-note">These affect only the phone layouts.</p>
    </SettingsGroup>
  );
}
