// What the frame gives the sidebar (client/frame/sidebar/). The frame owns the column, the
// drawer and the `sidebarCollapsed` setting; the sidebar draws itself inside them.

import type { User } from "../../protocol";

export interface SidebarProps {
  user: User;
  /** The narrow layout: the sidebar is a drawer (collapse does not apply). */
  inDrawer: boolean;
  /** Wide layout with `sidebarCollapsed` on: draw the icon rail. */
  collapsed: boolean;
  /** A link inside the sidebar was followed (closes the drawer). */
  onNavigate(): void;
  /** Open the profile overlay. */
  onOpenProfile(): void;
  /** "Hide sidebar" / "Show sidebar" (the frame sets `sidebarCollapsed`). */
  onCollapse(): void;
  onExpand(): void;
}
