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
} from "../services/editorController";
export {
  usePageTitleSlot,
  useFiltersSlot,
  useViewActionsSlot,
  useFrameSlots,
  type SlotValues,
} from "../services/slots";
export { useFocusMode, isFocusEligible, type FocusModeState } from "../services/focusMode";
export { useFrameChrome, type FrameChrome } from "./layout/chrome";
export { useIsMobile, NARROW_QUERY } from "../services/useIsMobile";
export type { SidebarProps } from "./layout/sidebarProps";
export { BrandMark } from "./layout/BrandMark";
export { Footer } from "../viewKit/footer/Footer";
export { setOpenNote, getOpenNote, useOpenNote, type OpenNoteRef } from "./openNote";
export { NEW_TASK_EVENT, requestNewTask } from "./newTask";
export { startOnboarding, ONBOARDING_KEY, type OnboardingState } from "../account/onboarding";
export { RouteFallback } from "../viewKit/pages/RouteFallback";
export { ComingSoon } from "../viewKit/pages/ComingSoon";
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
