// Placeholder: the Gantt mode of the list page arrives with its own feature. Until then the
// switch shows the frame's coming-soon block. Replace this module's default export with the real
// timeline; it receives `GanttModeProps` (client/views/list/modes/modeProps.ts).

import { ComingSoon } from "../../frame/routes/ComingSoon";
import type { GanttModeProps } from "../list/modes/modeProps";

export default function GanttMode(_props: GanttModeProps) {
  return <ComingSoon title="Gantt" />;
}
