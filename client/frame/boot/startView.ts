// The screen a start will land on, known before the interface renders: the address itself, or,
// when the document opened at its index (the desktop host always loads "/index.html", a browser
// may open "/"), where the home redirect will lead with the values stored on this device. Its
// view's module then loads alongside the boot instead of after the redirect.

import { homeDestination } from "../location/homeRedirect";

export interface StartInputs {
  pathname: string;
  homeView: string | null | undefined;
  resumeLastView: boolean;
  lastLocation: string | null;
}

/** Whether `pathname` is the document's index, which only redirects. */
export function isIndexPath(pathname: string): boolean {
  return pathname === "/" || pathname === "/index.html";
}

/** The pathname whose view the start will show. */
export function startingPathname({ pathname, ...home }: StartInputs): string {
  if (!isIndexPath(pathname)) return pathname;
  return homeDestination(home).split("?")[0];
}
