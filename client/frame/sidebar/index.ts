// The sidebar (the frame renders `Sidebar` with `SidebarProps`, ../layout/sidebarProps.ts), and
// what other features read from it: the secondary navigation table, the coming-soon paths, the
// tree move and the folder collapse preferences.

export { Sidebar } from "./Sidebar";
export { COMING_SOON_PATHS, MORE, type CountKey, type NavEntry } from "./model/navigation";
export { moveListInTree } from "./model/moveListInTree";
export type { DropZone } from "./model/dropZone";
export {
  FOLDER_COLLAPSED_KEY,
  isFolderCollapsed,
  saveFolderCollapsed,
} from "./store/folderCollapse";
export { resolveActiveWorkspace } from "./model/workspaces";
