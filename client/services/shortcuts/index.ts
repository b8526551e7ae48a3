// Keyboard shortcuts: the actions, their combinations and how they are shown, the effective
// bindings, and whether the palette and the help are open.

export {
  SHORTCUT_ACTIONS,
  CONTEXTUAL_SHORTCUTS,
  isShortcutActionId,
  type ShortcutAction,
  type ShortcutActionId,
} from "./shortcutActions";
export {
  comboFromEvent,
  formatCombo,
  isApplePlatform,
  isTypingTarget,
  splitCombo,
  type KeyPress,
} from "./combos";
export { resolveBindings, shortcutMap, clashingActions, type Bindings } from "./bindings";
export {
  togglePalette,
  closePalette,
  toggleShortcutHelp,
  closeShortcutHelp,
  usePaletteOpen,
  useShortcutHelpOpen,
  resetKeyboardOverlays,
} from "./keyboardOverlays";
