// Chart colours from the design tokens. Charts draw SVG, whose colours are given as values, so
// the tokens are read from the document and read again whenever the theme, accent or true-black
// setting changes the palette.

import { useEffect, useState } from "react";

export interface ChartTheme {
  /** The main series. */
  accent: string;
  /** A quieter companion series (planned next to actual). */
  accentSoft: string;
  /** Values past a limit (over plan). */
  warning: string;
  /** Work done (completions). */
  success: string;
  text: string;
  muted: string;
  /** Grid lines and axes. */
  grid: string;
  surface: string;
  /** The hovered band behind a bar. */
  hover: string;
  font: string;
}

/** What a token reads when the style sheet is not loaded (tests): the light palette. */
const FALLBACK: ChartTheme = {
  accent: "#4f46e5",
  accentSoft: "#c7d2fe",
  warning: "#d97706",
  success: "#16a34a",
  text: "#18181b",
  muted: "#5a5a64",
  grid: "#e6e6ea",
  surface: "#ffffff",
  hover: "rgb(24 24 32 / 0.045)",
  font: "system-ui, sans-serif",
};

const TOKENS: Record<keyof ChartTheme, string> = {
  accent: "--accent",
  accentSoft: "--accent-soft-hover",
  warning: "--color-warning",
  success: "--color-success",
  text: "--color-text",
  muted: "--color-text-muted",
  grid: "--color-border",
  surface: "--color-surface",
  hover: "--color-hover",
  font: "--font-sans",
};

/** The palette in force on `root` now. */
export function readChartTheme(root: Element = document.documentElement): ChartTheme {
  const style = getComputedStyle(root);
  const theme = { ...FALLBACK };
  for (const key of Object.keys(TOKENS) as (keyof ChartTheme)[]) {
    const value = style.getPropertyValue(TOKENS[key]).trim();
    if (value) theme[key] = value;
  }
  return theme;
}

/** The palette, kept up to date with the document's theme attributes. */
export function useChartTheme(): ChartTheme {
  const [theme, setTheme] = useState(readChartTheme);
  useEffect(() => {
    const root = document.documentElement;
    const observer = new MutationObserver(() => setTheme(readChartTheme(root)));
    observer.observe(root, {
      attributes: true,
      attributeFilter: ["data-theme", "data-accent", "data-oled", "class", "style"],
    });
    return () => observer.disconnect();
  }, []);
  return theme;
}
