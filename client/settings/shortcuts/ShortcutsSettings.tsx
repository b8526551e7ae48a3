// The settings group "Keyboard shortcuts": the master switch, then one row per action with its
// key cap, "Rebind" (press the new key; Escape cancels) and, for a changed one, a reset; a row
// whose key another action shares says so. The choices are settings (`shortcutsEnabled`,
// `keyboardShortcuts`: only the overrides), so they follow the user to other devices.

import { RotateCcw } from "lucide-react";
import { useCallback, useMemo, useState } from "react";
import {
  SHORTCUT_ACTIONS,
  clashingActions,
  formatCombo,
  resolveBindings,
  type ShortcutAction,
  type ShortcutActionId,
} from "../../services/shortcuts";
import { setSetting, useSetting } from "../../services/settings";
import { Button, Kbd, Switch, Tooltip } from "../../ui";
import { useKeyRecorder } from "./useKeyRecorder";
import "./shortcutsSettings.css";

export interface ShortcutsSettingsProps {
  /** Inside a settings group, whose header already shows the title and hint. */
  inGroup?: boolean;
}

export function ShortcutsSettings({ inGroup = false }: ShortcutsSettingsProps) {
  const enabled = useSetting("shortcutsEnabled");
  const overrides = useSetting("keyboardShortcuts");
  const bindings = useMemo(() => resolveBindings(overrides), [overrides]);
  const clashes = useMemo(() => clashingActions(bindings), [bindings]);
  const [recording, setRecording] = useState<ShortcutActionId | null>(null);

  const store = useCallback(
    (combo: string) => {
      if (recording === null) return;
      setSetting("keyboardShortcuts", { ...overrides, [recording]: combo });
      setRecording(null);
    },
    [recording, overrides],
  );
  const cancel = useCallback(() => setRecording(null), []);
  useKeyRecorder(recording !== null, store, cancel);

  const reset = (id: ShortcutActionId): void => {
    const rest = { ...overrides };
    delete rest[id];
    setSetting("keyboardShortcuts", rest);
  };

  return (
    <section className="ks-settings" aria-labelledby="ks-settings-title">
      <header className={inGroup ? "ui-visually-hidden" : "ks-settings__head"}>
        <h2 id="ks-settings-title" className="ks-settings__title">
          Keyboard shortcuts
        </h2>
        <p className="ks-settings__hint">View and rebind your shortcuts</p>
      </header>
      <p className="ks-settings__explain">
        Press a shortcut anywhere except while typing in a field. Hit <Kbd>?</Kbd> for a quick
        reference. Click <em>Rebind</em> and press any key to change one.
      </p>
      <Switch
        label="Enable keyboard shortcuts"
        checked={enabled}
        onChange={(on) => {
          setRecording(null);
          setSetting("shortcutsEnabled", on);
        }}
      />
      {enabled && (
        <>
          <ul className="ks-settings__rows">
            {SHORTCUT_ACTIONS.map((action) => (
              <ShortcutRow
                key={action.id}
                action={action}
                combo={bindings[action.id]}
                clash={clashes.has(action.id)}
                changed={action.id in overrides && overrides[action.id] !== action.defaultCombo}
                recording={recording === action.id}
                onRebind={() => setRecording(recording === action.id ? null : action.id)}
                onReset={() => reset(action.id)}
              />
            ))}
          </ul>
          <Button
            variant="ghost"
            size="sm"
            onClick={() => {
              setRecording(null);
              setSetting("keyboardShortcuts", {});
            }}
          >
            Reset all to defaults
          </Button>
        </>
      )}
    </section>
  );
}

interface ShortcutRowProps {
  action: ShortcutAction;
  combo: string;
  clash: boolean;
  changed: boolean;
  recording: boolean;
  onRebind(): void;
  onReset(): void;
}

function ShortcutRow({
  action,
  combo,
  clash,
  changed,
  recording,
  onRebind,
  onReset,
}: ShortcutRowProps) {
  return (
    <li className="ks-settings__row" data-recording={recording ? "" : undefined}>
      <div className="ks-settings__label">
        <span>{action.label}</span>
        {clash && <span className="ks-settings__clash">Used by more than one action</span>}
      </div>
      <Kbd className="ks-settings__cap">{recording ? "Press a key…" : formatCombo(combo)}</Kbd>
      <Button size="sm" variant={recording ? "secondary" : "ghost"} onClick={onRebind}>
        {recording ? "Cancel" : "Rebind"}
      </Button>
      <span className="ks-settings__reset">
        {changed && (
          <Tooltip content="Reset to default" describe={false}>
            <button
              type="button"
              className="ks-settings__reset-button"
              aria-label={`Reset ${action.label} to default`}
              onClick={onReset}
            >
              <RotateCcw size={14} strokeWidth={1.75} aria-hidden="true" />
            </button>
          </Tooltip>
        )}
      </span>
    </li>
  );
}
