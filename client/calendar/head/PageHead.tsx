// The page head: the calendar glyph and title, the rituals ("Plan day", "Shutdown"), "Settings"
// (toggles the settings panel) and, on the Agenda face, "Plan my day". The photo import joins it
// once it exists.

import { CalendarDays, Settings, Sparkles } from "lucide-react";
import { useEffect } from "react";
import { usePageTitleSlot } from "../../services/slots";
import { Button, Icon } from "../../ui";
import { RitualButtons } from "../../viewKit/rituals";

export interface PageHeadProps {
  agenda: boolean;
  planning: boolean;
  settingsOpen: boolean;
  onPlan: () => void;
  onToggleSettings: () => void;
}

export function PageHead({
  agenda,
  planning,
  settingsOpen,
  onPlan,
  onToggleSettings,
}: PageHeadProps) {
  const { set: setTitle } = usePageTitleSlot();
  useEffect(() => {
    setTitle(<span className="cal-title-slot">Calendar</span>);
    return () => setTitle(null);
  }, [setTitle]);

  return (
    <header className="cal-head">
      <div className="cal-head__title">
        <Icon icon={CalendarDays} size={22} />
        <h1 className="cal-head__name">Calendar</h1>
      </div>
      <div className="cal-head__actions">
        <RitualButtons />
        <Button
          variant="ghost"
          size="sm"
          icon={Settings}
          aria-expanded={settingsOpen}
          onClick={onToggleSettings}
        >
          Settings
        </Button>
        {agenda && (
          <Button variant="primary" size="sm" icon={Sparkles} disabled={planning} onClick={onPlan}>
            {planning ? "Planning…" : "Plan my day"}
          </Button>
        )}
      </div>
    </header>
  );
}
