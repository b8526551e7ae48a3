// The add-card control under a column's head: at rest a dashed "Add task" button; opened, a
// two-line field with staged images, the image button, "Cancel" and "Add". The field clears at
// once on Add and stays open for the next card; a failed create puts the text and images back.

import { Plus } from "lucide-react";
import {
  useLayoutEffect,
  useRef,
  useState,
  type ClipboardEvent,
  type DragEvent,
  type KeyboardEvent,
} from "react";
import { toastError } from "../../../frame/services";
import { Button, Icon, cx } from "../../../ui";
import { carriesFiles, imageFiles } from "../../list/quickadd/stagedImages";
import { boardExtensions } from "../boardExtensions";
import { addCardPlaceholder } from "../model/addCard";
import { StagedThumbs } from "./StagedThumbs";

export const ADD_CARD_FAILED = "Couldn't add the task. Please try again.";

export interface AddCardProps {
  columnLabel: string;
  /** Creates the card; a rejection restores the field. */
  onAdd: (title: string, images: File[]) => Promise<void>;
}

function Composer({ columnLabel, onAdd, onClose }: AddCardProps & { onClose: () => void }) {
  const [text, setText] = useState("");
  const [images, setImages] = useState<File[]>([]);
  const [dropping, setDropping] = useState(false);
  const field = useRef<HTMLTextAreaElement>(null);
  const { ImageAttachButton } = boardExtensions();
  const placeholder = addCardPlaceholder(columnLabel);

  useLayoutEffect(() => {
    field.current?.focus();
  }, []);

  const close = (): void => {
    setText("");
    setImages([]);
    onClose();
  };

  const submit = async (): Promise<void> => {
    const title = text.trim();
    if (!title) {
      close();
      return;
    }
    const staged = images;
    setText("");
    setImages([]);
    try {
      await onAdd(title, staged);
    } catch (error) {
      setText((now) => (now ? now : title));
      setImages((now) => (now.length > 0 ? now : staged));
      toastError(error, ADD_CARD_FAILED);
    }
    field.current?.focus();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>): void => {
    if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void submit();
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      close();
    }
  };

  const stage = (files: File[]): void => {
    if (files.length > 0) setImages((now) => [...now, ...files]);
  };
  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>): void => {
    if (!carriesFiles(event.clipboardData)) return;
    event.preventDefault();
    stage(imageFiles(event.clipboardData.files));
  };
  const onDrop = (event: DragEvent<HTMLDivElement>): void => {
    setDropping(false);
    if (!carriesFiles(event.dataTransfer)) return;
    event.preventDefault();
    stage(imageFiles(event.dataTransfer.files));
  };
  const onDragOver = (event: DragEvent<HTMLDivElement>): void => {
    if (!carriesFiles(event.dataTransfer)) return;
    event.preventDefault();
    setDropping(true);
  };

  return (
    <div
      className={cx("bd-add__composer", dropping && "bd-add__composer--drop")}
      onDrop={onDrop}
      onDragOver={onDragOver}
      onDragLeave={() => setDropping(false)}
      onBlur={(event) => {
        // Leaving the control (not moving within it) with nothing typed or staged closes it.
        if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
        if (!text.trim() && images.length === 0) onClose();
      }}
    >
      <textarea
        ref={field}
        rows={2}
        className="bd-add__field"
        placeholder={placeholder}
        aria-label={placeholder}
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
        onPaste={onPaste}
      />
      <StagedThumbs files={images} onChange={setImages} />
      <div className="bd-add__buttons">
        {ImageAttachButton && <ImageAttachButton files={images} onChange={setImages} />}
        <span className="bd-add__spacer" />
        <Button size="sm" variant="ghost" onMouseDown={(e) => e.preventDefault()} onClick={close}>
          Cancel
        </Button>
        <Button
          size="sm"
          variant="primary"
          disabled={!text.trim()}
          onMouseDown={(e) => e.preventDefault()}
          onClick={() => void submit()}
        >
          Add
        </Button>
      </div>
    </div>
  );
}

export function AddCard(props: AddCardProps) {
  const [open, setOpen] = useState(false);
  if (open) return <Composer {...props} onClose={() => setOpen(false)} />;
  return (
    <button type="button" className="bd-add" onClick={() => setOpen(true)}>
      <Icon icon={Plus} size={14} />
      Add task
    </button>
  );
}
