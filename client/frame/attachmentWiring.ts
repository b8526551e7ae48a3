// Plugs the attachments into the layers that take them from above: the data layer uploads
// composers' staged files with previews (instead of as plain files), and the board's add-card
// control offers the image button.

import { setStagedFileUploader } from "../data/optimistic";
import { registerBoardExtensions } from "../views/board/boardExtensions";
import { ImageAttachButton, attachFilesToTask } from "../viewKit/attachments";

export function wireAttachments(): void {
  setStagedFileUploader(attachFilesToTask);
  registerBoardExtensions({ ImageAttachButton });
}
