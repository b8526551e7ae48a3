// App-wide services every view (and code outside any view) relies on: toasts, the confirmation
// dialog, the Escape-routing overlay stack, the focus trap, Back-closes-overlay, the idle queue
// and the motion utilities. The frame mounts ToastViewport and ConfirmViewport once.

export {
  toast,
  toastError,
  dismiss,
  takeToastAction,
  getToasts,
  subscribeToasts,
  useToasts,
  TOAST_TTL,
  DEFAULT_ERROR_MESSAGE,
  type Toast,
  type ToastKind,
  type ToastAction,
  type UndoOptions,
} from "./toasts";
export {
  confirm,
  showText,
  answerConfirm,
  getConfirmRequest,
  subscribeConfirm,
  useConfirmRequest,
  type ConfirmIcon,
  type ConfirmOptions,
  type ConfirmRequest,
} from "./dialogs";
export { registerLayer, useEscapeLayer, isTextEntry, type OverlayLayer } from "./overlays";
export { useFocusTrap, focusableIn, focusInitial, type FocusTrapOptions } from "./focusTrap";
export { useHistoryBackClose, BACK_IGNORE_MS } from "./historyBack";
export { runWhenIdle, IdlePriority, DEFAULT_IDLE_PRIORITY } from "./idle";
export {
  MOTION,
  prefersReducedMotion,
  motionDuration,
  scrollBehavior,
  onReducedMotionChange,
  useReducedMotion,
  withViewTransition,
  morphViewTransition,
  waitForElement,
  MORPH_ATTR,
} from "./motion";
