// The product logo as shipped in assets/brand: the dark wordmark on the light scheme, the light
// one on the dark scheme (the scheme is the document's, chosen by the settings). The hidden one
// is display: none, so assistive technology reads only the one shown.

export function BrandLogo({ height = 36 }: { height?: number }) {
  const width = Math.round((height * 336) / 120);
  return (
    <span className="auth-logo" style={{ height }}>
      <img
        className="auth-logo__light"
        src="/brand/tuvo-logo-full.png"
        width={width}
        height={height}
        alt="Tuvo"
      />
      <img
        className="auth-logo__dark"
        src="/brand/tuvo-logo-full-dark.png"
        width={width}
        height={height}
        alt="Tuvo"
      />
    </span>
  );
}
