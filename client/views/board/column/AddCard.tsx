// The add-card control under a column's head: at rest a dashed "Add task" button; opened, a
// two-line field with staged images, the image button, "Cancel" and "Add". The field clears at
// once on Add and stays open for the next card; a failed create puts the text and images back.

import { Plus } from "lucide-react";
import { useLayoutEffect, useRef, useState } from "react";
import { toastError } from "../../../services";
import { Icon, cx } from "../../../ui";
import { ComposerButtons } from "../../../viewKit/quickadd/ComposerButtons";
import { composerKeyDown } from "../../../viewKit/quickadd/composerKeys";
import { useStagedImages } from "../../../viewKit/quickadd/useStagedImages";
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
  const { images, setImages, dropping, onPaste, dropHandlers } = useStagedImages();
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

  return (
    <div
      className={cx("bd-add__composer", dropping && "bd-add__composer--drop")}
      {...dropHandlers}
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
        onKeyDown={(event) => composerKeyDown(event, () => void submit(), close)}
        onPaste={onPaste}
      />
      <StagedThumbs files={images} onChange={setImages} />
      <div className="bd-add__buttons">
        {ImageAttachButton && <ImageAttachButton files={images} onChange={setImages} />}
        <span className="bd-add__spacer" />
        <ComposerButtons onCancel={close} onAdd={() => void submit()} canAdd={!!text.trim()} />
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
