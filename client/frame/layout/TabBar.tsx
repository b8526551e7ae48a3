// The tab bar of the narrow layout: Today, Calendar, a central "+", Notes, and More (which opens
// the drawer and is highlighted whenever the current path is none of the three tabs).

import { CalendarCheck, CalendarDays, Menu, NotebookPen, Plus } from "lucide-react";
import { NavLink, useLocation } from "react-router";
import { requestNewTask } from "../../services/newTask";

const TABS = [
  { to: "/filter/today", label: "Today", icon: CalendarCheck },
  { to: "/calendar", label: "Calendar", icon: CalendarDays },
  { to: "/notes", label: "Notes", icon: NotebookPen },
] as const;

export function TabBar({ onOpenMore }: { onOpenMore(): void }) {
  const { pathname } = useLocation();
  const onTab = TABS.some((tab) => pathname === tab.to);
  const link = (tab: (typeof TABS)[number]) => (
    <NavLink key={tab.to} to={tab.to} className="frame-tab">
      <tab.icon size={20} strokeWidth={1.75} aria-hidden="true" />
      <span>{tab.label}</span>
    </NavLink>
  );
  return (
    <nav className="frame-tabbar" aria-label="Tabs">
      {link(TABS[0])}
      {link(TABS[1])}
      <button
        type="button"
        className="frame-tab frame-tab--add"
        aria-label="Add task"
        onClick={requestNewTask}
      >
        <span className="frame-tab__plus">
          <Plus size={22} strokeWidth={2.25} aria-hidden="true" />
        </span>
      </button>
      {link(TABS[2])}
      <button
        type="button"
        className={onTab ? "frame-tab" : "frame-tab active"}
        aria-label="More — open navigation"
        onClick={onOpenMore}
      >
        <Menu size={20} strokeWidth={1.75} aria-hidden="true" />
        <span>More</span>
      </button>
    </nav>
  );
}
