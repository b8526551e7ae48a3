// The top bar of the narrow layout: the menu button, the page title (or the logo), and links to
// search and notifications with the page's filters button and view actions between them.

import { Bell, Menu, Search } from "lucide-react";
import { Link } from "react-router";
import { IconButton } from "../../ui";
import { useFrameSlots } from "../../services/slots";
import { BrandMark } from "./BrandMark";

export function TopBar({ onOpenMenu }: { onOpenMenu(): void }) {
  const { title, filters, actions } = useFrameSlots();
  return (
    <header className="frame-topbar">
      <IconButton label="Open menu" icon={Menu} onClick={onOpenMenu} />
      <div className="frame-topbar__title">
        {title ?? (
          <Link to="/dashboard" className="frame-topbar__logo" aria-label="Go to dashboard">
            <BrandMark size={22} />
            <span>{__PRODUCT_NAME__}</span>
          </Link>
        )}
      </div>
      <div className="frame-topbar__actions">
        <Link to="/search" className="frame-icon-link" aria-label="Search">
          <Search size={18} strokeWidth={1.75} aria-hidden="true" />
        </Link>
        {filters}
        {actions}
        <Link to="/notifications" className="frame-icon-link" aria-label="Notifications">
          <Bell size={18} strokeWidth={1.75} aria-hidden="true" />
        </Link>
      </div>
    </header>
  );
}
