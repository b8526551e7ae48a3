// The boot splash is painted by index.html; once the interface has rendered, it fades out
// (0.4 s, no longer catching pointer input) and is removed when the fade ends or after 600 ms,
// whichever comes first.

export const SPLASH_ID = "boot-splash";
export const SPLASH_REMOVE_MS = 600;

export function handOffSplash(doc: Document = document): void {
  const splash = doc.getElementById(SPLASH_ID);
  if (!splash || splash.classList.contains("is-hidden")) return;
  splash.classList.add("is-hidden");
  splash.setAttribute("aria-hidden", "true");
  let removed = false;
  const remove = (): void => {
    if (removed) return;
    removed = true;
    splash.remove();
  };
  splash.addEventListener("transitionend", remove, { once: true });
  setTimeout(remove, SPLASH_REMOVE_MS);
}
