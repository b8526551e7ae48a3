// One collapsible group of the settings page: a header (icon on a tinted square, title, and while
// collapsed its hint) that opens and closes it. The content stays built while collapsed, so typing
// and results inside survive, and the search reads all of its text.

import type { LucideIcon } from "lucide-react";
import { ChevronDown } from "lucide-react";
import { useEffect, useId, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { Icon } from "../../ui";
import { cx } from "../../ui/cx";
import { groupMatches } from "./settingsSearch";
import { useSettingsSearch } from "./SettingsSearchContext";

export interface SettingsGroupProps {
  id: string;
  title: string;
  hint: string;
  icon: LucideIcon;
  /** The address fragment that opens this group ("connect" for "#connect"). */
  anchor?: string;
  tone?: "danger";
  children: ReactNode;
}

export function SettingsGroup({
  id,
  title,
  hint,
  icon,
  anchor,
  tone,
  children,
}: SettingsGroupProps) {
  const { query, report, fragment } = useSettingsSearch();
  const [open, setOpen] = useState(false);
  const [matched, setMatched] = useState(true);
  const rootRef = useRef<HTMLElement>(null);
  const contentId = useId();

  // Matching reads the rendered text, so content that arrives later (or changes) counts too.
  useLayoutEffect(() => {
    const root = rootRef.current;
    if (!root) return;
    const check = () =>
      setMatched(groupMatches(`${title} ${hint} ${root.textContent ?? ""}`, query));
    check();
    const observer = new MutationObserver(check);
    observer.observe(root, { subtree: true, childList: true, characterData: true });
    return () => observer.disconnect();
  }, [title, hint, query]);
  const visible = query === "" || matched;
  useEffect(() => report(id, visible), [id, visible, report]);

  useEffect(() => {
    if (anchor && fragment === anchor) setOpen(true);
  }, [anchor, fragment]);

  const searching = query !== "";
  const expanded = searching ? matched : open;
  return (
    <section
      ref={rootRef}
      id={anchor}
      className={cx(
        "st-group",
        searching && matched && "st-group--highlight",
        tone === "danger" && "st-group--danger",
      )}
      hidden={!visible}
      data-group={id}
    >
      <h2 className="st-group__heading">
        <button
          type="button"
          className="st-group__head"
          aria-expanded={expanded}
          aria-controls={contentId}
          onClick={() => setOpen(!expanded)}
        >
          <span className="st-group__icon">
            <Icon icon={icon} size={16} />
          </span>
          <span className="st-group__titles">
            <span className="st-group__title">{title}</span>
            {!expanded && <span className="st-group__hint">{hint}</span>}
          </span>
          <Icon icon={ChevronDown} size={16} className="st-group__chevron" />
        </button>
      </h2>
      <div id={contentId} className="st-group__body" hidden={!expanded}>
        {children}
      </div>
    </section>
  );
}
