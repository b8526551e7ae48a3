// Making the whole window use the settings: attributes on the document element that the design
// tokens (client/ui/tokens.css) key on. data-theme "light" | "dark", data-accent, data-oled,
// data-density.

import { ACCENTS, type Accent, type Density, type Theme } from "./appSettings";

const DARK_QUERY = "(prefers-color-scheme: dark)";

function darkQuery(): MediaQueryList | null {
  if (typeof window === "undefined" || typeof window.matchMedia !== "function") return null;
  return window.matchMedia(DARK_QUERY);
}

function root(): HTMLElement | null {
  return typeof document === "undefined" ? null : document.documentElement;
}

/** "system" follows the operating system; "light" and "dark" are used unchanged. */
export function resolveTheme(theme: Theme): "light" | "dark" {
  if (theme === "light" || theme === "dark") return theme;
  return darkQuery()?.matches ? "dark" : "light";
}

let chosenTheme: Theme = "system";
let followingSystem: (() => void) | null = null;

function setScheme(scheme: "light" | "dark"): void {
  const el = root();
  if (!el) return;
  el.dataset.theme = scheme;
  el.style.colorScheme = scheme;
}

/** Applies the scheme; while the choice is "system", an OS change switches the window at once. */
export function applyTheme(theme: Theme): void {
  chosenTheme = theme;
  setScheme(resolveTheme(theme));
  if (theme === "system" && !followingSystem) {
    const query = darkQuery();
    if (!query) return;
    const onChange = (): void => {
      if (chosenTheme === "system") setScheme(resolveTheme("system"));
    };
    query.addEventListener("change", onChange);
    followingSystem = () => query.removeEventListener("change", onChange);
  } else if (theme !== "system" && followingSystem) {
    followingSystem();
    followingSystem = null;
  }
}

/** The preset's palette; an unknown name falls back to the base palette, indigo. */
export function applyAccent(accent: Accent): void {
  const el = root();
  if (el) el.dataset.accent = ACCENTS.includes(accent) ? accent : "indigo";
}

/** Pure black backgrounds while the scheme is dark (the tokens ignore it in light). */
export function applyOled(on: boolean): void {
  const el = root();
  if (!el) return;
  if (on) el.dataset.oled = "true";
  else delete el.dataset.oled;
}

/** "compact" tightens the shared spacing scale everywhere. */
export function applyDensity(density: Density): void {
  const el = root();
  if (el) el.dataset.density = density === "compact" ? "compact" : "comfortable";
}
