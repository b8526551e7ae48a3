// What views and features use from the application frame. The app-wide services (toasts,
// dialogs, overlays, idle queue, motion) are in ./services.

export {
  useEditor,
  EditorProvider,
  TASK_TITLE_ATTR,
  editorTitleMarker,
  type DraftInit,
  type EditorState,
  type OpenEditorOptions,
} from "./editor/editorController";
export {
  usePageTitleSlot,
  useFiltersSlot,
  useViewActionsSlot,
  useFrameSlots,
  type SlotValues,
} from "./slots/slots";
export { useFocusMode, isFocusEligible, type FocusModeState } from "./focus/focusMode";
export { useFrameChrome, type FrameChrome } from "./layout/chrome";
export { useIsMobile, NARROW_QUERY } from "./layout/useIsMobile";
export type { SidebarProps } from "./layout/sidebarProps";
export { BrandMark } from "./layout/BrandMark";
export { Footer } from "./layout/Footer";
export { setOpenNote, getOpenNote, useOpenNote, type OpenNoteRef } from "./openNote";
export { NEW_TASK_EVENT, requestNewTask } from "./newTask";
export { startOnboarding, ONBOARDING_KEY, type OnboardingState } from "./onboarding";
export { RouteFallback } from "./routes/RouteFallback";
export { ComingSoon } from "./routes/ComingSoon";
export { MAX_ALIVE } from "./routes/aliveList";
export { ROUTES, matchRoute, cacheKeyFor, type RoutedView } from "./routes/routeTable";
export { isChunkLoadError, reloadForStaleChunk } from "./boot/staleChunk";
export {
  LAST_LOCATION_KEY,
  getLastLocation,
  saveLastLocation,
  useLastLocation,
  isResumablePath,
} from "./location/lastLocation";
