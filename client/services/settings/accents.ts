// The accent presets' main tones. tokens.css carries the same tones (and the rest of each
// palette); a test keeps the two in step.

import type { Accent } from "./appSettings";

export interface AccentTones {
  label: string;
  light: string;
  dark: string;
}

export const ACCENT_TONES: Readonly<Record<Accent, AccentTones>> = {
  indigo: { label: "Indigo", light: "#4f46e5", dark: "#818cf8" },
  violet: { label: "Violet", light: "#7c3aed", dark: "#a78bfa" },
  blue: { label: "Blue", light: "#2563eb", dark: "#60a5fa" },
  teal: { label: "Teal", light: "#0d9488", dark: "#2dd4bf" },
  emerald: { label: "Emerald", light: "#059669", dark: "#34d399" },
  amber: { label: "Amber", light: "#d97706", dark: "#fbbf24" },
  rose: { label: "Rose", light: "#e11d48", dark: "#fb7185" },
};
