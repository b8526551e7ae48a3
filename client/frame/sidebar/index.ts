// The sidebar's mount point: the frame renders `Sidebar` with `SidebarProps`
// (../layout/sidebarProps.ts). Replace the placeholder with the real sidebar here.

export { PlaceholderSidebar as Sidebar } from "./PlaceholderSidebar";
