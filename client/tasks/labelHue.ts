import type { CSSProperties } from "react";

/**
 * A stable hue (0–359) for a label name: trimmed and lower-cased, then hue = (hue × 31 + code
 * unit) mod 360 over its UTF-16 code units. "abc" gives 234.
 */
export function labelHue(name: string): number {
  const key = name.trim().toLowerCase();
  let hue = 0;
  for (let i = 0; i < key.length; i += 1) hue = (hue * 31 + key.charCodeAt(i)) % 360;
  return hue;
}

/**
 * Inline style for a label pill: the hue only; the theme supplies saturation and lightness for
 * the fill and the text (see labels.css) so the pill stays legible in every theme.
 */
export function labelPillStyle(name: string): CSSProperties {
  return { "--label-hue": String(labelHue(name)) } as CSSProperties;
}
