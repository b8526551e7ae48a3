// The Board and Gantt modes, loaded on first use. The page prepares both in an idle period after
// a list opens, so the first switch is instant.

import { lazy, type ComponentType } from "react";
import type { BoardModeProps, GanttModeProps } from "../../../viewKit/modes/modeProps";

export const loadBoardMode = (): Promise<{ default: ComponentType<BoardModeProps> }> =>
  import("../../board/BoardMode");
export const loadGanttMode = (): Promise<{ default: ComponentType<GanttModeProps> }> =>
  import("../../timeline/GanttMode");

export const BoardMode = lazy(loadBoardMode);
export const GanttMode = lazy(loadGanttMode);

/** Loads both modes ahead of the first switch; failures are left to the first real use. */
export function prepareModes(): void {
  loadBoardMode().catch(() => {});
  loadGanttMode().catch(() => {});
}
