// The Dashboard button and the logo also bring the main view area back to its top, even when the
// dashboard is already shown.

export function scrollMainToTop(): void {
  document.getElementById("frame-main")?.scrollTo({ top: 0 });
}
