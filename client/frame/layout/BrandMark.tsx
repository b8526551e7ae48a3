// The product mark (assets/brand/tuvo-mark.svg) drawn inline, so it needs no request.

import { useId } from "react";

export function BrandMark({ size = 24 }: { size?: number }) {
  const gradient = `brand-mark-${useId().replace(/[^a-zA-Z0-9_-]/g, "")}`;
  return (
    <svg width={size} height={size} viewBox="0 0 120 120" aria-hidden="true" focusable="false">
      <defs>
        <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#7c83f7" />
          <stop offset="1" stopColor="#4338ca" />
        </linearGradient>
      </defs>
      <rect width="120" height="120" rx="30" fill={`url(#${gradient})`} />
      <path
        d="M30 58 48 76 90 34"
        fill="none"
        stroke="#fff"
        strokeWidth="11"
        strokeLinecap="round"
        strokeLinejoin="round"
      />
      <path
        d="M30 92H90"
        fill="none"
        stroke="#fff"
        strokeOpacity=".55"
        strokeWidth="9"
        strokeLinecap="round"
      />
    </svg>
  );
}
