// Placeholder sidebar until the real one (lists tree, workspaces, what's new) is built: the
// logo, the main destinations, the collapse button and the account foot with sign-out.

import {
  CalendarDays,
  CalendarCheck,
  LayoutDashboard,
  LogOut,
  NotebookPen,
  PanelLeftClose,
  PanelLeftOpen,
  Search,
  Settings,
  type LucideIcon,
} from "lucide-react";
import { NavLink } from "react-router";
import { logout } from "../../account/session";
import { IconButton, Tooltip } from "../../ui";
import { toastError } from "../services";
import type { SidebarProps } from "../layout/sidebarProps";
import { BrandMark } from "../layout/BrandMark";
import "./placeholderSidebar.css";

const NAV: Array<{ to: string; label: string; icon: LucideIcon }> = [
  { to: "/dashboard", label: "Dashboard", icon: LayoutDashboard },
  { to: "/filter/today", label: "Today", icon: CalendarCheck },
  { to: "/calendar", label: "Calendar", icon: CalendarDays },
  { to: "/notes", label: "Notes", icon: NotebookPen },
  { to: "/search", label: "Search", icon: Search },
];

function displayName(props: SidebarProps): string {
  return props.user.displayName || props.user.email.split("@")[0] || "You";
}

function signOut(): void {
  logout().catch((error: unknown) => toastError(error, "Couldn't sign out. Please try again."));
}

export function PlaceholderSidebar(props: SidebarProps) {
  const { collapsed, inDrawer, onNavigate, onCollapse, onExpand, user } = props;
  const name = displayName(props);
  if (collapsed && !inDrawer) {
    return (
      <nav className="ph-sidebar ph-sidebar--rail" aria-label="Main">
        <IconButton label="Show sidebar" icon={PanelLeftOpen} onClick={onExpand} />
        {NAV.map(({ to, label, icon: Icon }) => (
          <Tooltip key={to} content={label}>
            <NavLink to={to} className="ph-sidebar__rail-link" aria-label={label}>
              <Icon size={18} strokeWidth={1.75} aria-hidden="true" />
            </NavLink>
          </Tooltip>
        ))}
        <div className="ph-sidebar__rail-foot">
          <Tooltip content="Settings">
            <NavLink to="/settings" className="ph-sidebar__rail-link" aria-label="Settings">
              <Settings size={18} strokeWidth={1.75} aria-hidden="true" />
            </NavLink>
          </Tooltip>
          <span className="ph-sidebar__avatar" title={name}>
            {name.charAt(0).toUpperCase()}
          </span>
        </div>
      </nav>
    );
  }
  return (
    <nav className="ph-sidebar" aria-label="Main">
      <div className="ph-sidebar__head">
        <NavLink
          to="/dashboard"
          className="ph-sidebar__logo"
          aria-label="Go to dashboard"
          onClick={onNavigate}
        >
          <BrandMark size={26} />
          <span>{__PRODUCT_NAME__}</span>
        </NavLink>
        {!inDrawer && (
          <IconButton label="Hide sidebar" icon={PanelLeftClose} onClick={onCollapse} />
        )}
      </div>
      <div className="ph-sidebar__scroll">
        <ul className="ph-sidebar__nav">
          {NAV.map(({ to, label, icon: Icon }) => (
            <li key={to}>
              <NavLink to={to} className="ph-sidebar__link" onClick={onNavigate}>
                <Icon size={16} strokeWidth={1.75} aria-hidden="true" />
                {label}
              </NavLink>
            </li>
          ))}
        </ul>
        <p className="ph-sidebar__section">Lists</p>
        <p className="ph-sidebar__empty">Your lists will appear here.</p>
      </div>
      <div className="ph-sidebar__foot">
        <div className="ph-sidebar__profile">
          <span className="ph-sidebar__avatar" aria-hidden="true">
            {name.charAt(0).toUpperCase()}
          </span>
          <span className="ph-sidebar__who">
            <span className="ph-sidebar__name">{name}</span>
            <span className="ph-sidebar__email">{user.email}</span>
          </span>
        </div>
        <div className="ph-sidebar__foot-actions">
          <NavLink
            to="/settings"
            className="ph-sidebar__icon-link"
            aria-label="Settings"
            onClick={onNavigate}
          >
            <Settings size={16} strokeWidth={1.75} aria-hidden="true" />
          </NavLink>
          <IconButton label="Sign out" icon={LogOut} onClick={signOut} />
        </div>
      </div>
    </nav>
  );
}
