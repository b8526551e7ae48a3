// Organize ("/organize"): the tidy-ups the service proposes from the user's own tasks — tag a
// cluster of tasks with a context, or file loose tasks into a new list. Nothing changes until a
// suggestion is accepted; "Not now" hides one while the page stays open.

import { useQuery } from "@tanstack/react-query";
import { Folder, Sparkles } from "lucide-react";
import { useState } from "react";
import { queries } from "../../data";
import type { OrganizeSuggestion, OrganizeSuggestions } from "../../protocol";
import { Button, Icon, Tooltip } from "../../ui";
import { PlanningHead } from "../head/PlanningHead";
import { useApplySuggestion } from "./organizeActions";
import { applyLabel, moreText, suggestionCount } from "./organizeText";
import "../head/planningHead.css";
import "./organize.css";

function SuggestionCard({
  suggestion,
  onDone,
}: {
  suggestion: OrganizeSuggestion;
  onDone: (id: string) => void;
}) {
  const apply = useApplySuggestion();
  const [applying, setApplying] = useState(false);
  const more = moreText(suggestion);
  const run = async () => {
    setApplying(true);
    const result = await apply(suggestion);
    if (result) onDone(suggestion.id);
    else setApplying(false);
  };
  return (
    <li className="og-card" aria-label={suggestion.title}>
      <span className="og-card__glyph" aria-hidden="true">
        <Icon icon={suggestion.kind === "tag" ? Sparkles : Folder} size={18} />
      </span>
      <div className="og-card__main">
        <h2 className="og-card__title">{suggestion.title}</h2>
        <p className="og-card__why">{suggestion.rationale}</p>
        <ul className="og-card__tasks" aria-label="Tasks">
          {suggestion.tasks.map((task) => (
            <li key={task.id}>
              <Tooltip content={task.listName ?? "No list"}>
                <span className="og-chip" tabIndex={0}>
                  {task.title}
                </span>
              </Tooltip>
            </li>
          ))}
          {more && <li className="og-card__more">{more}</li>}
        </ul>
        <div className="og-card__actions">
          <Button
            size="sm"
            variant="ghost"
            disabled={applying}
            onClick={() => onDone(suggestion.id)}
          >
            Not now
          </Button>
          <Button size="sm" variant="primary" disabled={applying} onClick={() => void run()}>
            {applying ? "Applying…" : applyLabel(suggestion)}
          </Button>
        </div>
      </div>
    </li>
  );
}

export default function OrganizePage() {
  const { data, isPending } = useQuery(queries.organize<OrganizeSuggestions>());
  const [hidden, setHidden] = useState<ReadonlySet<string>>(() => new Set());
  const shown = (data?.suggestions ?? []).filter((s) => !hidden.has(s.id));
  const hide = (id: string) => setHidden((now) => new Set(now).add(id));
  return (
    <div className="pl-page og-page">
      <PlanningHead icon={Sparkles} title="Organize">
        {shown.length > 0 && <span>{suggestionCount(shown.length)}</span>}
      </PlanningHead>
      <p className="og-intro">
        Guided tidy-ups based on the tasks you already have — no filters or labels to build. Accept
        the ones that fit; nothing changes until you do.
      </p>
      {isPending && !data ? (
        <div className="pl-placeholder" aria-busy="true" aria-label="Loading suggestions">
          <div className="pl-placeholder__row" />
          <div className="pl-placeholder__row" />
          <div className="pl-placeholder__row" />
        </div>
      ) : shown.length === 0 ? (
        <p className="og-empty">Nothing to tidy up — your tasks are already well organised. ✨</p>
      ) : (
        <ul className="og-list" aria-label="Suggestions">
          {shown.map((s) => (
            <SuggestionCard key={s.id} suggestion={s} onDone={hide} />
          ))}
        </ul>
      )}
    </div>
  );
}
