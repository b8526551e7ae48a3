// The settings page ("/settings"). The settings themselves live in client/services/settings; the
// groups other features own are placed here (the keyboard shortcuts, shortcuts/).

import { ShortcutsSettings } from "./shortcuts/ShortcutsSettings";
import "./settingsPage.css";

export default function SettingsPage() {
  return (
    <div className="st-page">
      <h1 className="st-head">Settings</h1>
      <ShortcutsSettings />
    </div>
  );
}
