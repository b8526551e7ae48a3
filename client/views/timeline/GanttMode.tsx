// The Gantt mode of the list page: the coming-soon block titled "Gantt". It takes
// `GanttModeProps` (client/viewKit/modes/modeProps.ts) like every mode.

import { ComingSoon } from "../../viewKit/pages/ComingSoon";
import type { GanttModeProps } from "../../viewKit/modes/modeProps";

export default function GanttMode(_props: GanttModeProps) {
  return <ComingSoon title="Gantt" />;
}
