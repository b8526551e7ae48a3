// Placeholder: the Gantt mode of the list page arrives with its own feature. Until then the
// switch shows the frame's coming-soon block. Replace this module's default export with the real
// timeline; it receives `GanttModeProps` (client/views/list/modes/modeProps.ts).

import { ComingSoon } from "../../viewKit/pages/ComingSoon";
import type { GanttModeProps } from "../../viewKit/modes/modeProps";

export default function GanttMode(_props: GanttModeProps) {
  return <ComingSoon title="Gantt" />;
}
