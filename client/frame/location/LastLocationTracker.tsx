// Records every navigation for idle prewarming, saves the last resumable location (with the open
// task folded in), and once after first paint starts prewarming the likely next views and the
// assistant bubble; both are cancelled when the frame goes away.

import { useEffect, useRef } from "react";
import { useLocation } from "react-router";
import { prewarmChrome, prewarmLikelyRoutes, recordRouteVisit } from "../../data";
import { useEditor } from "../../services/editorController";
import { locationToSave, saveLastLocation } from "./lastLocation";

export function LastLocationTracker(): null {
  const { pathname, search } = useLocation();
  const { taskId } = useEditor();
  const firstPath = useRef(pathname);

  useEffect(() => {
    recordRouteVisit(pathname);
  }, [pathname, search]);

  useEffect(() => {
    const value = locationToSave(pathname, search, taskId);
    if (value !== null) saveLastLocation(value);
  }, [pathname, search, taskId]);

  useEffect(() => {
    let cancelRoutes = (): void => {};
    let cancelChrome = (): void => {};
    const frame = requestAnimationFrame(() => {
      cancelRoutes = prewarmLikelyRoutes(firstPath.current);
      cancelChrome = prewarmChrome();
    });
    return () => {
      cancelAnimationFrame(frame);
      cancelRoutes();
      cancelChrome();
    };
  }, []);

  return null;
}
