// Placeholder: the Board mode of the list page arrives with its own feature. Until then the
// switch shows the frame's coming-soon block. Replace this module's default export with the real
// board; it receives `BoardModeProps` (client/views/list/modes/modeProps.ts).

import { ComingSoon } from "../../frame/routes/ComingSoon";
import type { BoardModeProps } from "../list/modes/modeProps";

export default function BoardMode(_props: BoardModeProps) {
  return <ComingSoon title="Board" />;
}
