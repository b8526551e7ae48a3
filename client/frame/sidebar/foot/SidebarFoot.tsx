// The foot of the sidebar: who is signed in, what's new, the notifications link with its unread
// count, the settings link and signing out.

import { Bell, LogOut, Settings } from "lucide-react";
import { NavLink } from "react-router";
import { logout } from "../../../account/session";
import type { User } from "../../../protocol";
import { Icon, IconButton, Tooltip, cx } from "../../../ui";
import { toastError } from "../../../services";
import { WhatsNewButton } from "../../whatsNew/WhatsNewButton";
import { displayNameOf } from "../model/texts";
import { Avatar } from "./Avatar";

export function signOut(): void {
  logout().catch((error: unknown) => toastError(error, "Couldn't sign out. Please try again."));
}

export function FootLink(props: {
  to: string;
  label: string;
  icon: typeof Bell;
  badge?: number;
  size?: number;
}) {
  const { to, label, icon, badge = 0, size = 16 } = props;
  return (
    <Tooltip content={label} describe={false}>
      <NavLink
        to={to}
        aria-label={badge > 0 ? `${label} (${badge} unread)` : label}
        className={({ isActive }) => cx("sb-icon-link", isActive && "is-current")}
      >
        <Icon icon={icon} size={size} />
        {badge > 0 && <span className="sb-badge">{badge > 99 ? "99+" : badge}</span>}
      </NavLink>
    </Tooltip>
  );
}

export function SidebarFoot({ user, unread }: { user: User; unread: number }) {
  const name = displayNameOf(user);
  return (
    <div className="sb-foot">
      <div className="sb-foot__who">
        <Avatar user={user} />
        <span className="sb-foot__names">
          <span className="sb-foot__name">{name}</span>
          <span className="sb-foot__email">{user.email}</span>
        </span>
      </div>
      <div className="sb-foot__actions">
        <WhatsNewButton />
        <FootLink to="/notifications" label="Notifications" icon={Bell} badge={unread} />
        <FootLink to="/settings" label="Settings" icon={Settings} />
        <IconButton label="Sign out" icon={LogOut} size="sm" onClick={signOut} />
      </div>
    </div>
  );
}
