// Light when the theme in effect is dark, else dark ("system" counts as what it shows now).

import { getSetting, resolveTheme, setSetting } from "../../services/settings";

export function darkInEffect(): boolean {
  return resolveTheme(getSetting("theme")) === "dark";
}

export function toggleTheme(): void {
  setSetting("theme", darkInEffect() ? "light" : "dark");
}
