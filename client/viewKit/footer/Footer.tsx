// The shared footer: the year and product name, then the build's commit and date when known.

import { footerText, parseBuildStamp } from "./buildStamp";

const TEXT = footerText(
  __PRODUCT_NAME__,
  new Date().getFullYear(),
  parseBuildStamp(__BUILD_STAMP__),
);

export function Footer() {
  return <footer className="frame-footer">{TEXT}</footer>;
}
