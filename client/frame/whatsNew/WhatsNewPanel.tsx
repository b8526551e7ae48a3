// The what's-new panel, mounted once in the frame: a drawer over a dimming backdrop listing every
// entry with its release time in the viewer's zone. It opens on "tl-open-whats-new"; opening it
// marks everything seen. Escape, a click on the backdrop or "Close" closes it.

import {
  AlarmClock,
  CalendarDays,
  FolderTree,
  LayoutDashboard,
  Sparkles,
  Sun,
  Timer,
  X,
  type LucideIcon,
} from "lucide-react";
import { useEffect, useId, useState } from "react";
import { createPortal } from "react-dom";
import { useFocusTrap } from "../../services";
import { Icon, IconButton } from "../../ui";
import { WHATS_NEW, type WhatsNewEntry } from "./entries";
import { OPEN_WHATS_NEW_EVENT, markWhatsNewSeen } from "./whatsNewStore";
import "./whatsNew.css";

const GLYPHS: Readonly<Record<string, LucideIcon>> = {
  "folder-tree": FolderTree,
  sun: Sun,
  "alarm-clock": AlarmClock,
  sparkles: Sparkles,
  timer: Timer,
  calendar: CalendarDays,
  "layout-dashboard": LayoutDashboard,
};

/** "Sat, 4 Jul 2026, 5:11 PM" in the viewer's zone; "" for an unreadable timestamp. */
export function releaseTime(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return "";
  const parts = new Intl.DateTimeFormat("en-US", {
    weekday: "short",
    day: "numeric",
    month: "short",
    year: "numeric",
    hour: "numeric",
    minute: "2-digit",
    hour12: true,
  }).formatToParts(at);
  const part = (type: Intl.DateTimeFormatPartTypes) =>
    parts.find((p) => p.type === type)?.value ?? "";
  return `${part("weekday")}, ${part("day")} ${part("month")} ${part("year")}, ${part("hour")}:${part("minute")} ${part("dayPeriod")}`;
}

function Entry({ entry }: { entry: WhatsNewEntry }) {
  return (
    <li className="wn-entry">
      <span className="wn-entry__icon" aria-hidden="true">
        <Icon icon={GLYPHS[entry.icon] ?? Sparkles} size={16} />
      </span>
      <div className="wn-entry__main">
        <h3 className="wn-entry__title">{entry.title}</h3>
        <p className="wn-entry__body">{entry.body}</p>
        <time className="wn-entry__time" dateTime={entry.releasedAt}>
          {releaseTime(entry.releasedAt)}
        </time>
      </div>
    </li>
  );
}

function Drawer({ onClose }: { onClose: () => void }) {
  const titleId = useId();
  const trap = useFocusTrap<HTMLDivElement>({ onEscape: onClose });
  return createPortal(
    <div className="wn-backdrop" onClick={(e) => e.target === e.currentTarget && onClose()}>
      <div
        ref={trap}
        className="wn-drawer"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <div className="wn-drawer__head">
          <span className="wn-drawer__glyph" aria-hidden="true">
            <Icon icon={Sparkles} size={18} />
          </span>
          <h2 id={titleId} className="wn-drawer__title">
            What's new
          </h2>
          <IconButton label="Close" icon={X} size="sm" variant="ghost" onClick={onClose} />
        </div>
        <p className="wn-drawer__line">The latest features and improvements in tuvo.</p>
        <ul className="wn-entries">
          {WHATS_NEW.map((entry) => (
            <Entry key={entry.id} entry={entry} />
          ))}
        </ul>
      </div>
    </div>,
    document.body,
  );
}

export function WhatsNewPanel() {
  const [open, setOpen] = useState(false);
  useEffect(() => {
    const show = () => {
      setOpen(true);
      markWhatsNewSeen();
    };
    window.addEventListener(OPEN_WHATS_NEW_EVENT, show);
    return () => window.removeEventListener(OPEN_WHATS_NEW_EVENT, show);
  }, []);
  return open ? <Drawer onClose={() => setOpen(false)} /> : null;
}
