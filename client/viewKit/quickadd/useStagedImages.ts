// The files a composer holds for the task it will create: allowed files (images, PDFs, ZIPs)
// pasted into its field or dropped on it are staged (a paste without such files is left to the
// field), and `dropping` says a drag carrying files is over it.

import {
  useState,
  type ClipboardEvent,
  type Dispatch,
  type DragEvent,
  type SetStateAction,
} from "react";
import { attachmentFilesFrom, carriesFiles } from "../attachments/attachmentFiles";

export interface StagedImages {
  images: File[];
  setImages: Dispatch<SetStateAction<File[]>>;
  dropping: boolean;
  /** For the field. */
  onPaste: (event: ClipboardEvent<HTMLElement>) => void;
  /** To spread on the composer's element. */
  dropHandlers: {
    onDrop: (event: DragEvent<HTMLElement>) => void;
    onDragOver: (event: DragEvent<HTMLElement>) => void;
    onDragLeave: () => void;
  };
}

export function useStagedImages(): StagedImages {
  const [images, setImages] = useState<File[]>([]);
  const [dropping, setDropping] = useState(false);

  const stage = (files: File[]): void => {
    if (files.length > 0) setImages((now) => [...now, ...files]);
  };
  const onPaste = (event: ClipboardEvent<HTMLElement>): void => {
    const files = attachmentFilesFrom(event.clipboardData);
    if (files.length === 0) return;
    event.preventDefault();
    stage(files);
  };
  const onDrop = (event: DragEvent<HTMLElement>): void => {
    setDropping(false);
    // A dropped file never opens in the window, allowed or not.
    if (!carriesFiles(event.dataTransfer)) return;
    event.preventDefault();
    stage(attachmentFilesFrom(event.dataTransfer));
  };
  const onDragOver = (event: DragEvent<HTMLElement>): void => {
    if (!carriesFiles(event.dataTransfer)) return;
    event.preventDefault();
    setDropping(true);
  };

  return {
    images,
    setImages,
    dropping,
    onPaste,
    dropHandlers: { onDrop, onDragOver, onDragLeave: () => setDropping(false) },
  };
}
