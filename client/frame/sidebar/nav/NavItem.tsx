// One navigation entry: a link with its glyph, label and count (above 0), highlighted while
// current. A coming-soon entry is not a link: dimmed, with a "Soon" badge and a hover text, and it
// cannot be activated.

import { Lock } from "lucide-react";
import type { MouseEvent } from "react";
import { NavLink } from "react-router";
import { Icon, Tooltip, cx } from "../../../ui";
import { comingSoonHint, type NavEntry } from "../model/navigation";

export interface NavItemProps {
  entry: NavEntry;
  count: number | null;
  /** Icon only, the label as hover text (the collapsed rail, the Dashboard button). */
  compact?: boolean;
  /** Overrides the entry's path (the Inbox). */
  onClick?(event: MouseEvent<HTMLAnchorElement>): void;
  onPointerEnter?(): void;
}

export function NavItem({ entry, count, compact = false, onClick, onPointerEnter }: NavItemProps) {
  if (entry.comingSoon) return <ComingSoonItem entry={entry} compact={compact} />;
  const link = (
    <NavLink
      to={entry.to}
      end
      className={({ isActive }) =>
        cx("sb-nav__item", compact && "sb-nav__item--compact", isActive && "is-current")
      }
      aria-label={compact ? entry.label : undefined}
      onClick={onClick}
      onPointerEnter={onPointerEnter}
      onPointerDown={onPointerEnter}
    >
      <Icon icon={entry.icon} size={compact ? 18 : 16} />
      {!compact && <span className="sb-nav__label">{entry.label}</span>}
      {count !== null && (
        <span className={compact ? "sb-nav__dot-count" : "sb-nav__count"}>{count}</span>
      )}
    </NavLink>
  );
  return compact ? (
    <Tooltip content={entry.label} side="right" describe={false}>
      {link}
    </Tooltip>
  ) : (
    link
  );
}

function ComingSoonItem({ entry, compact }: { entry: NavEntry; compact: boolean }) {
  const hint = comingSoonHint(entry.label);
  return (
    <Tooltip content={hint} side={compact ? "right" : "top"} describe={false}>
      <span
        role="link"
        aria-disabled="true"
        aria-label={hint}
        tabIndex={0}
        className={cx("sb-nav__item", "is-soon", compact && "sb-nav__item--compact")}
      >
        <Icon icon={entry.icon} size={compact ? 18 : 16} />
        {compact ? (
          <span className="sb-nav__lock">
            <Icon icon={Lock} size={10} />
          </span>
        ) : (
          <>
            <span className="sb-nav__label">{entry.label}</span>
            <span className="sb-nav__soon">Soon</span>
          </>
        )}
      </span>
    </Tooltip>
  );
}
