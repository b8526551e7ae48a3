// The collapsed rail of the wide layout: "Show sidebar", then icon-only entries for Dashboard,
// Today, the Inbox and the visible secondary entries (label as hover text, count as a small
// badge, coming-soon entries dimmed with a lock), and at its foot what's new, notifications,
// settings and the avatar.

import { Bell, PanelLeftOpen, Settings } from "lucide-react";
import type { ListNode, User } from "../../protocol";
import { useSetting } from "../../services/settings";
import { IconButton, Tooltip } from "../../ui";
import { WhatsNewButton } from "../whatsNew/WhatsNewButton";
import { Avatar } from "./foot/Avatar";
import { FootLink } from "./foot/SidebarFoot";
import {
  DASHBOARD_ENTRY,
  TODAY_ENTRY,
  entryCount,
  visibleMore,
  type NavCounts,
} from "./model/navigation";
import { displayNameOf } from "./model/texts";
import { inboxEntry } from "./nav/Navigation";
import { NavItem } from "./nav/NavItem";
import { scrollMainToTop } from "./nav/scrollMain";

export interface SidebarRailProps {
  user: User;
  inbox: ListNode | null;
  counts: NavCounts | null;
  unread: number;
  onExpand(): void;
}

export function SidebarRail({ user, inbox, counts, unread, onExpand }: SidebarRailProps) {
  const more = visibleMore(useSetting("hiddenFeatures"));
  const entries = [
    { entry: TODAY_ENTRY, count: entryCount(TODAY_ENTRY, counts) },
    ...(inbox
      ? [{ entry: inboxEntry(inbox), count: inbox.openTaskCount > 0 ? inbox.openTaskCount : null }]
      : []),
    ...more.map((entry) => ({ entry, count: entryCount(entry, counts) })),
  ];
  return (
    <>
      <IconButton label="Show sidebar" icon={PanelLeftOpen} onClick={onExpand} />
      <div className="sb-rail__entries">
        <NavItem entry={DASHBOARD_ENTRY} count={null} compact onClick={scrollMainToTop} />
        {entries.map(({ entry, count }) => (
          <NavItem key={entry.to} entry={entry} count={count} compact />
        ))}
      </div>
      <div className="sb-rail__foot">
        <WhatsNewButton size={18} />
        <FootLink to="/notifications" label="Notifications" icon={Bell} badge={unread} size={18} />
        <FootLink to="/settings" label="Settings" icon={Settings} size={18} />
        <Tooltip content={displayNameOf(user)} side="right" describe={false}>
          <span className="sb-rail__avatar" role="img" aria-label={displayNameOf(user)}>
            <Avatar user={user} />
          </span>
        </Tooltip>
      </div>
    </>
  );
}
