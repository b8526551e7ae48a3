// The sidebar: the left column of the signed-in frame (a drawer in the narrow layout, an icon
// rail when collapsed on a wide window). Head and foot stay put; the navigation, the lists tree
// and the archived lists share one scrolling region between them. Any link followed inside it
// tells the frame, which closes the drawer.

import { PanelLeftClose } from "lucide-react";
import type { MouseEvent } from "react";
import { Link } from "react-router";
import { IconButton } from "../../ui";
import type { SidebarProps } from "../layout/sidebarProps";
import { BrandMark } from "../layout/BrandMark";
import { ArchivedSection } from "./archived/ArchivedSection";
import { useNavCounts, useSidebarLists, useUnreadNotifications } from "./data/useSidebarData";
import { SidebarFoot } from "./foot/SidebarFoot";
import { Navigation } from "./nav/Navigation";
import { scrollMainToTop } from "./nav/scrollMain";
import { SidebarRail } from "./SidebarRail";
import { ListsSection } from "./tree/ListsSection";
import "./sidebar.css";
import "./tree/tree.css";

export function Sidebar(props: SidebarProps) {
  const { user, inDrawer, collapsed, onNavigate, onCollapse, onExpand } = props;
  const lists = useSidebarLists();
  const counts = useNavCounts();
  const unread = useUnreadNotifications();

  const onClick = (event: MouseEvent<HTMLElement>): void => {
    if (event.target instanceof Element && event.target.closest("a[href]")) onNavigate();
  };

  if (collapsed && !inDrawer) {
    return (
      <nav className="sb sb--rail" aria-label="Main" onClick={onClick}>
        <SidebarRail
          user={user}
          inbox={lists.inbox}
          counts={counts}
          unread={unread}
          onExpand={onExpand}
        />
      </nav>
    );
  }

  return (
    <nav className="sb" aria-label="Main" onClick={onClick}>
      <div className="sb-head">
        <Link
          to="/dashboard"
          className="sb-head__logo"
          aria-label="Go to dashboard"
          onClick={scrollMainToTop}
        >
          <BrandMark size={24} />
          <span>{__PRODUCT_NAME__}</span>
        </Link>
        {!inDrawer && (
          <IconButton label="Hide sidebar" icon={PanelLeftClose} onClick={onCollapse} />
        )}
      </div>
      {/* The workspace switcher takes its place here, between the head and the navigation. */}
      <div className="sb-scroll">
        <Navigation inbox={lists.inbox} counts={counts} />
        <ListsSection lists={lists} />
        <ArchivedSection />
      </div>
      <SidebarFoot user={user} unread={unread} />
    </nav>
  );
}
