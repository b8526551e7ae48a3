// "What should I do now?": the time the user has and the contexts they are in narrow the queue to
// what fits. It asks the service only once a time or a context is given.

import { useQuery } from "@tanstack/react-query";
import { Sparkles } from "lucide-react";
import { useEffect, useState } from "react";
import { queries } from "../../data";
import type { Recommendation } from "../../protocol";
import { Button, Icon, SegmentedControl } from "../../ui";
import { FocusTaskList } from "./FocusTaskList";
import {
  INACTIVE_TEXT,
  TIME_OPTIONS,
  contextsOf,
  isActive,
  nothingFitsText,
  setAsideText,
} from "./recommender";

/** Typing settles this long before the contexts are asked about. */
const CONTEXT_SETTLE_MS = 250;

function useSettled<T>(value: T, delay: number): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(value), delay);
    return () => clearTimeout(timer);
  }, [value, delay]);
  return settled;
}

export function Recommender({ hidden }: { hidden: readonly string[] }) {
  const [time, setTime] = useState("any");
  const [contextText, setContextText] = useState("");
  const minutes = TIME_OPTIONS.find((o) => String(o.minutes ?? "any") === time)?.minutes ?? null;
  const typed = contextsOf(contextText);
  const contexts = contextsOf(useSettled(contextText, CONTEXT_SETTLE_MS));
  const active = isActive(minutes, typed);
  const asked = isActive(minutes, contexts);
  const entry = useQuery(
    queries.recommend<Recommendation>(minutes, contexts, hidden, active && asked),
  );

  const reset = () => {
    setTime("any");
    setContextText("");
  };

  let body;
  if (!active) {
    body = <p className="fr-note">{INACTIVE_TEXT}</p>;
  } else if (!entry.data) {
    body = (
      <div className="pl-placeholder" aria-busy="true" aria-label="Finding what fits">
        <div className="pl-placeholder__row" />
        <div className="pl-placeholder__row" />
      </div>
    );
  } else if (entry.data.tasks.length === 0) {
    body = <p className="fr-note">{nothingFitsText(entry.data)}</p>;
  } else {
    const aside = setAsideText(entry.data);
    body = (
      <>
        <FocusTaskList tasks={entry.data.tasks} label="Recommended tasks" />
        {aside && <p className="fr-note fr-note--aside">{aside}</p>}
      </>
    );
  }

  return (
    <section className="pl-card fr-card" aria-labelledby="fr-title">
      <div className="fr-head">
        <span className="fr-head__icon" aria-hidden="true">
          <Icon icon={Sparkles} size={16} />
        </span>
        <div>
          <h2 id="fr-title" className="fr-head__title">
            What should I do now?
          </h2>
          <p className="fr-head__line">Tell me your time and context — I'll pick what fits.</p>
        </div>
      </div>
      <div className="fr-controls">
        <SegmentedControl
          label="Time available"
          size="sm"
          options={TIME_OPTIONS.map((o) => ({ value: String(o.minutes ?? "any"), label: o.label }))}
          value={time}
          onChange={setTime}
        />
        <input
          className="fr-context"
          type="text"
          aria-label="Context"
          placeholder="Context — e.g. @home, @work"
          value={contextText}
          onChange={(event) => setContextText(event.target.value)}
        />
        {active && (
          <Button size="sm" variant="ghost" onClick={reset}>
            Reset
          </Button>
        )}
      </div>
      <div className="fr-body">{body}</div>
    </section>
  );
}
