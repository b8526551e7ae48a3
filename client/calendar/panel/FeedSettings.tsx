// The first section of the calendar settings panel: the published feed address and the working
// day, and the page's "Include weekends" choice for the plan.

import { useEffect, useState } from "react";
import type { CalendarPrefs } from "../../protocol";
import { toast } from "../../services";
import { Button, Checkbox, Field } from "../../ui";
import { useSaveCalendarPrefs } from "../data/calendarActions";
import { clockToMinutes, minutesEastOfUtc, minutesToClock } from "../model/dates";

export const FEED_LABEL =
  'Calendar feed URL (Google "secret iCal address" or Outlook "publish .ics")';
export const FEED_HINT =
  "Kept private to your account. Leave blank to just plan your open working hours.";
const BAD_TIME = "Enter the workday times as HH:MM.";

export interface FeedSettingsProps {
  prefs: CalendarPrefs | undefined;
  includeWeekends: boolean;
  onIncludeWeekends: (value: boolean) => void;
  onCancel: () => void;
  /** After a successful save: close the panel and plan again. */
  onSaved: () => void;
}

export function FeedSettings({
  prefs,
  includeWeekends,
  onIncludeWeekends,
  onCancel,
  onSaved,
}: FeedSettingsProps) {
  const save = useSaveCalendarPrefs();
  const [url, setUrl] = useState("");
  const [start, setStart] = useState("09:00");
  const [end, setEnd] = useState("18:00");
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (!prefs) return;
    setUrl(prefs.calendarFeedUrl ?? "");
    setStart(minutesToClock(prefs.workdayStartMin));
    setEnd(minutesToClock(prefs.workdayEndMin));
  }, [prefs]);

  const submit = async () => {
    const startMin = clockToMinutes(start);
    const endMin = clockToMinutes(end);
    if (startMin === null || endMin === null) {
      toast.error(BAD_TIME);
      return;
    }
    setSaving(true);
    const trimmed = url.trim();
    const ok = await save({
      calendarFeedUrl: trimmed === "" ? null : trimmed,
      workdayStartMin: startMin,
      workdayEndMin: endMin,
      tzOffsetMinutes: minutesEastOfUtc(),
    });
    setSaving(false);
    if (ok) onSaved();
  };

  return (
    <section className="cal-settings__section" aria-label="Calendar feed and working day">
      <Field
        label={FEED_LABEL}
        hint={FEED_HINT}
        type="url"
        inputMode="url"
        autoComplete="off"
        spellCheck={false}
        value={url}
        onChange={(e) => setUrl(e.target.value)}
      />
      <div className="cal-settings__row">
        <Field
          label="Workday starts"
          inputMode="numeric"
          placeholder="HH:MM"
          maxLength={5}
          value={start}
          onChange={(e) => setStart(e.target.value)}
        />
        <Field
          label="Workday ends"
          inputMode="numeric"
          placeholder="HH:MM"
          maxLength={5}
          value={end}
          onChange={(e) => setEnd(e.target.value)}
        />
      </div>
      <Checkbox label="Include weekends" checked={includeWeekends} onChange={onIncludeWeekends} />
      <div className="cal-settings__buttons">
        <Button onClick={onCancel}>Cancel</Button>
        <Button variant="primary" disabled={saving} onClick={() => void submit()}>
          {saving ? "Saving…" : "Save"}
        </Button>
      </div>
    </section>
  );
}
