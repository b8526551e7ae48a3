// The images a composer holds for the task it will create: image files pasted into its field or
// dropped on it are staged (other pastes and drops are left to the field), and `dropping` says a
// drag carrying files is over it.

import {
  useState,
  type ClipboardEvent,
  type Dispatch,
  type DragEvent,
  type SetStateAction,
} from "react";
import { carriesFiles, imageFiles } from "./stagedImages";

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
    if (!carriesFiles(event.clipboardData)) return;
    event.preventDefault();
    stage(imageFiles(event.clipboardData.files));
  };
  const onDrop = (event: DragEvent<HTMLElement>): void => {
    setDropping(false);
    if (!carriesFiles(event.dataTransfer)) return;
    event.preventDefault();
    stage(imageFiles(event.dataTransfer.files));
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
