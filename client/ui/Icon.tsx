import type { LucideIcon, LucideProps } from "lucide-react";

export type IconComponent = LucideIcon;

export interface IconProps extends Omit<LucideProps, "ref"> {
  icon: LucideIcon;
  /** Pixel size; 16 by default (14 for small controls, 20 for large). */
  size?: number;
}

/** A lucide glyph at the design's stroke width. Decorative: the control around it is named. */
export function Icon({ icon: Glyph, size = 16, ...rest }: IconProps) {
  return <Glyph size={size} strokeWidth={1.75} aria-hidden="true" focusable="false" {...rest} />;
}
