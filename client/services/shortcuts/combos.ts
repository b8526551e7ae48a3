// Key combinations as the shortcut settings store them: "mod+k", "?", "alt+shift+arrowup". A
// printable character carries Shift in itself (Shift+/ is "?", Shift+N is "n"); "mod" is Control
// or Command. And how a combination is shown: "⌘K" on macOS, "Ctrl+K" elsewhere.

import { isTextEntry } from "../overlays";

export type KeyPress = Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey">;

const MODIFIER_KEYS = new Set(["Control", "Shift", "Alt", "Meta", "AltGraph", "OS"]);

const isPrintable = (key: string) => [...key].length === 1;

/** The combination a key press makes, or null for a modifier pressed alone. */
export function comboFromEvent(event: KeyPress): string | null {
  const { key } = event;
  if (!key || MODIFIER_KEYS.has(key) || key === "Unidentified" || key === "Dead") return null;
  const parts: string[] = [];
  if (event.ctrlKey || event.metaKey) parts.push("mod");
  if (event.altKey) parts.push("alt");
  if (event.shiftKey && !isPrintable(key)) parts.push("shift");
  parts.push(key === " " ? "space" : key.toLowerCase());
  return parts.join("+");
}

const MODIFIERS = ["mod", "alt", "shift"] as const;
type Modifier = (typeof MODIFIERS)[number];

/** The modifiers and the key of a combination ("mod++" is Control and "+"). */
export function splitCombo(combo: string): { modifiers: Modifier[]; key: string } {
  const modifiers: Modifier[] = [];
  let rest = combo;
  for (;;) {
    const found = MODIFIERS.find((m) => rest.startsWith(`${m}+`) && rest.length > m.length + 1);
    if (!found) break;
    modifiers.push(found);
    rest = rest.slice(found.length + 1);
  }
  return { modifiers, key: rest };
}

const NAMED_KEYS: Record<string, string> = {
  arrowup: "↑",
  arrowdown: "↓",
  arrowleft: "←",
  arrowright: "→",
  space: "Space",
  " ": "Space",
  escape: "Esc",
  enter: "Enter",
  tab: "Tab",
  backspace: "⌫",
};

const MAC_MODIFIERS: Record<Modifier, string> = { mod: "⌘", alt: "⌥", shift: "⇧" };
const OTHER_MODIFIERS: Record<Modifier, string> = { mod: "Ctrl", alt: "Alt", shift: "Shift" };

function keyLabel(key: string): string {
  const named = NAMED_KEYS[key];
  if (named) return named;
  if (isPrintable(key)) return key.toUpperCase();
  return key.charAt(0).toUpperCase() + key.slice(1);
}

/** True on macOS (and the other Apple systems), where shortcuts use Command. */
export function isApplePlatform(): boolean {
  if (typeof navigator === "undefined") return false;
  const data = (navigator as Navigator & { userAgentData?: { platform?: string } }).userAgentData;
  const platform = data?.platform || navigator.platform || navigator.userAgent;
  return /mac|iphone|ipad|ipod/i.test(platform);
}

/** How a combination reads: "—" for none, "⌘K" on macOS, "Ctrl+K" elsewhere. */
export function formatCombo(combo: string, apple: boolean = isApplePlatform()): string {
  if (!combo) return "—";
  const { modifiers, key } = splitCombo(combo);
  const names = apple ? MAC_MODIFIERS : OTHER_MODIFIERS;
  const parts = [...modifiers.map((m) => names[m]), keyLabel(key)];
  return parts.join(apple ? "" : "+");
}

/** True where typing goes: text fields, text areas, selection boxes and editable rich text. */
export function isTypingTarget(element: Element | null): boolean {
  return isTextEntry(element);
}
