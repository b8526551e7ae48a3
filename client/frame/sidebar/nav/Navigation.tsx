// The primary navigation: the Dashboard button beside Today, the Inbox when one exists, then the
// "More" group with the secondary entries the user has not hidden. The group starts collapsed and
// opens by itself whenever the current page is one of its entries.

import { ChevronRight, Inbox } from "lucide-react";
import { useEffect, useState } from "react";
import { useLocation } from "react-router";
import { prefetchList } from "../../../data";
import type { ListNode } from "../../../protocol";
import { useSetting } from "../../../services/settings";
import { Icon } from "../../../ui";
import {
  DASHBOARD_ENTRY,
  TODAY_ENTRY,
  entryCount,
  isMorePath,
  visibleMore,
  type NavCounts,
  type NavEntry,
} from "../model/navigation";
import { NavItem } from "./NavItem";
import { scrollMainToTop } from "./scrollMain";

export function inboxEntry(inbox: Pick<ListNode, "id">): NavEntry {
  return { to: `/lists/${encodeURIComponent(inbox.id)}`, icon: Inbox, label: "Inbox" };
}

export interface NavigationProps {
  inbox: ListNode | null;
  counts: NavCounts | null;
}

export function Navigation({ inbox, counts }: NavigationProps) {
  const { pathname } = useLocation();
  const hiddenFeatures = useSetting("hiddenFeatures");
  const more = visibleMore(hiddenFeatures);
  const [open, setOpen] = useState(() => isMorePath(pathname));

  useEffect(() => {
    if (isMorePath(pathname)) setOpen(true);
  }, [pathname]);

  return (
    <div className="sb-nav">
      <div className="sb-nav__first">
        <NavItem entry={DASHBOARD_ENTRY} count={null} compact onClick={scrollMainToTop} />
        <NavItem entry={TODAY_ENTRY} count={entryCount(TODAY_ENTRY, counts)} />
      </div>
      {inbox && (
        <NavItem
          entry={inboxEntry(inbox)}
          count={inbox.openTaskCount > 0 ? inbox.openTaskCount : null}
          onPointerEnter={() => prefetchList(inbox.id)}
        />
      )}
      {more.length > 0 && (
        <>
          <button
            type="button"
            className="sb-nav__more"
            aria-expanded={open}
            aria-controls="sb-nav-more"
            onClick={() => setOpen((value) => !value)}
          >
            <Icon icon={ChevronRight} size={14} className="sb-chevron" />
            <span>More</span>
          </button>
          {open && (
            <div id="sb-nav-more" className="sb-nav__group">
              {more.map((entry) => (
                <NavItem key={entry.to} entry={entry} count={entryCount(entry, counts)} />
              ))}
            </div>
          )}
        </>
      )}
    </div>
  );
}
