// Takes over plain primary clicks on in-app links that change the pathname, so the navigation
// runs inside a view transition. Query- or fragment-only changes are left to the router.

import { useEffect } from "react";
import { useNavigate } from "react-router";
import { withViewTransition } from "../../services";

export function RouteTransitions(): null {
  const navigate = useNavigate();
  useEffect(() => {
    const onClick = (event: MouseEvent): void => {
      if (event.defaultPrevented || event.button !== 0) return;
      if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
      const target = event.target instanceof Element ? event.target : null;
      const link = target?.closest<HTMLAnchorElement>("a[href]");
      if (!link || link.hasAttribute("download")) return;
      if (link.target && link.target !== "_self") return;
      const url = new URL(link.href, window.location.href);
      if (url.origin !== window.location.origin || url.pathname === window.location.pathname)
        return;
      event.preventDefault();
      void withViewTransition(() => navigate(`${url.pathname}${url.search}${url.hash}`));
    };
    // Capture: runs before the router's own link handler, which then sees the click handled.
    document.addEventListener("click", onClick, true);
    return () => document.removeEventListener("click", onClick, true);
  }, [navigate]);
  return null;
}
