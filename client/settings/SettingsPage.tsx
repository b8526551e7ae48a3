// The settings page ("/settings"): one column of collapsible groups under a search field that
// filters them all at once. Groups of areas that are not part of this build (notifications,
// reminders, invitations, programming-interface tokens, the tool server) take their places in
// this order once those areas exist.

import { Search, Settings as SettingsIcon, X } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import { usePageTitleSlot } from "../services/slots";
import { Button, Icon } from "../ui";
import { AccountGroup } from "./groups/AccountGroup";
import { AiAssistantGroup } from "./groups/AiAssistantGroup";
import { AppearanceGroup } from "./groups/AppearanceGroup";
import { DeleteAccountGroup } from "./groups/DeleteAccountGroup";
import { DisplayGroup } from "./groups/DisplayGroup";
import { FeatureVisibilityGroup } from "./groups/FeatureVisibilityGroup";
import { ShortcutsGroup } from "./groups/ShortcutsGroup";
import { StartupGroup } from "./groups/StartupGroup";
import { SwipeGroup } from "./groups/SwipeGroup";
import { UpdatesGroup } from "./groups/UpdatesGroup";
import { normaliseQuery, noMatchText } from "./page/settingsSearch";
import { SettingsSearchContext } from "./page/SettingsSearchContext";
import { BackupGroup } from "./transfer/BackupGroup";
import { ImportGroup } from "./transfer/ImportGroup";
import "./settings.css";

function useFragment(): string {
  const read = () => window.location.hash.replace(/^#/, "");
  const [fragment, setFragment] = useState(read);
  useEffect(() => {
    const changed = () => setFragment(read());
    window.addEventListener("hashchange", changed);
    return () => window.removeEventListener("hashchange", changed);
  }, []);
  return fragment;
}

export default function SettingsPage() {
  const [text, setText] = useState("");
  const [visible, setVisible] = useState<Record<string, boolean>>({});
  const query = normaliseQuery(text);
  const fragment = useFragment();
  const { set: setTitle } = usePageTitleSlot();
  useEffect(() => {
    setTitle(
      <span className="st-title-slot">
        <Icon icon={SettingsIcon} size={16} />
        <span>Settings</span>
      </span>,
    );
    return () => setTitle(null);
  }, [setTitle]);

  const report = useCallback((id: string, shown: boolean) => {
    setVisible((current) => (current[id] === shown ? current : { ...current, [id]: shown }));
  }, []);
  const search = useMemo(() => ({ query, report, fragment }), [query, report, fragment]);
  const noneVisible =
    query !== "" && Object.keys(visible).length > 0 && Object.values(visible).every((v) => !v);

  return (
    <div className="st-page">
      <h1 className="st-page__title">Settings</h1>
      <div className="st-search">
        <Icon icon={Search} size={16} className="st-search__icon" />
        <input
          className="st-search__input"
          type="search"
          placeholder="Find a setting…"
          aria-label="Find a setting"
          value={text}
          onChange={(event) => setText(event.target.value)}
        />
        {text && (
          <button
            type="button"
            className="st-search__clear"
            aria-label="Clear search"
            onClick={() => setText("")}
          >
            <Icon icon={X} size={14} />
          </button>
        )}
      </div>
      <SettingsSearchContext.Provider value={search}>
        <div className="st-groups">
          <UpdatesGroup />
          <DisplayGroup />
          <StartupGroup />
          <AppearanceGroup />
          <SwipeGroup />
          <FeatureVisibilityGroup />
          <AiAssistantGroup />
          {/* The notifications and due-date reminders groups go here. */}
          <ShortcutsGroup />
          <BackupGroup />
          <ImportGroup />
          {/* The invitations, programming-interface tokens and tool-server groups go here. */}
          <AccountGroup />
          <DeleteAccountGroup />
        </div>
      </SettingsSearchContext.Provider>
      {noneVisible && (
        <div className="st-empty" role="status">
          <p>{noMatchText(text)}</p>
          <Button onClick={() => setText("")}>Clear search</Button>
        </div>
      )}
    </div>
  );
}
