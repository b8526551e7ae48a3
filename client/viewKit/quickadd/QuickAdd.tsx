// The quick-add box: a one-line capture field with its image, "Add" and expand buttons. With a
// parse context it reads the quick-add grammar live (chips above the field, the first-use tip)
// and creates from a fresh parse at submit; without one the typed text is the title. Files
// pasted, dropped or chosen with the image button are staged for the create. The box clears at
// once on submit; a failed create puts the text and files back and shows the failure message.

import { ImagePlus, Maximize2, Plus, X } from "lucide-react";
import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { toastError } from "../../services";
import {
  QuickAddChips,
  QuickAddHint,
  quickAddSubmission,
  removeChipFromTitle,
  useQuickAddParse,
  type QuickAddCtx,
  type QuickAddSubmission,
} from "../../tasks";
import { Button, Icon, IconButton, cx } from "../../ui";
import { ImageAttachButton } from "../attachments/ImageAttachButton";
import { useStagedImages } from "./useStagedImages";
import "./quickAdd.css";

export interface QuickAddResult extends QuickAddSubmission {
  images: File[];
}

export interface QuickAddProps {
  placeholder: string;
  /** Accessible name of the field (the placeholder when absent). */
  label?: string;
  /** The parse context; null types the title as is. */
  parseContext: QuickAddCtx | null;
  /** Creates the task; a rejection restores the box and shows `failureMessage`. */
  onSubmit: (result: QuickAddResult) => Promise<unknown>;
  failureMessage: string;
  /** The expand button ("Open the full task form"); absent: no button. */
  onExpand?: (result: QuickAddResult) => void;
  expandLabel?: string;
  /** Focuses the field whenever this value changes (and on mount when `autoFocus`). */
  focusKey?: unknown;
  autoFocus?: boolean;
  /** Escape in the field (after clearing it, when it had text). */
  onEscape?: () => void;
  /** Controls shown before the buttons (target list and status pickers). */
  controls?: ReactNode;
  /** Offer the image button (default true); pasting and dropping stage files either way. */
  attachButton?: boolean;
  className?: string;
}

const EMPTY_CTX: QuickAddCtx = { lists: [], labels: [] };

export function QuickAdd({
  placeholder,
  label,
  parseContext,
  onSubmit,
  failureMessage,
  onExpand,
  expandLabel = "Open the full task form",
  focusKey,
  autoFocus = false,
  onEscape,
  controls,
  attachButton = true,
  className,
}: QuickAddProps) {
  const [text, setText] = useState("");
  const { images, setImages, dropping, onPaste, dropHandlers } = useStagedImages();
  const input = useRef<HTMLInputElement>(null);
  const parsing = parseContext !== null;
  const { parse, parseNow } = useQuickAddParse(parsing ? text : "", parseContext ?? EMPTY_CTX);

  const firstFocus = useRef(true);
  useEffect(() => {
    if (firstFocus.current) {
      firstFocus.current = false;
      if (!autoFocus) return;
    }
    input.current?.focus({ preventScroll: true });
  }, [focusKey, autoFocus]);

  const read = (current: string): QuickAddSubmission | null => {
    const raw = current.trim();
    if (!parsing) return raw ? { title: raw, listId: null, fields: {} } : null;
    return quickAddSubmission(current, parseNow(current), null);
  };

  const submit = async (): Promise<void> => {
    const typed = text;
    const submission = read(typed);
    if (!submission) return;
    const staged = images;
    setText("");
    setImages([]);
    try {
      await onSubmit({ ...submission, images: staged });
    } catch (error) {
      setText((now) => (now ? now : typed));
      setImages((now) => (now.length > 0 ? now : staged));
      toastError(error, failureMessage);
    }
    input.current?.focus({ preventScroll: true });
  };

  const expand = (): void => {
    if (!onExpand) return;
    const submission = read(text) ?? { title: "", listId: null, fields: {} };
    const staged = images;
    setText("");
    setImages([]);
    onExpand({ ...submission, images: staged });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === "Enter" && !event.nativeEvent.isComposing) {
      event.preventDefault();
      void submit();
    } else if (event.key === "Escape" && onEscape) {
      event.stopPropagation();
      if (text) setText("");
      else onEscape();
    }
  };

  return (
    <div
      className={cx("lv-quickadd", dropping && "lv-quickadd--drop", className)}
      {...dropHandlers}
    >
      {parsing && (
        <QuickAddChips
          chips={parse.chips}
          inputRef={input}
          onRemove={(chip) => setText((now) => removeChipFromTitle(now, chip))}
        />
      )}
      {parsing && <QuickAddHint matched={parse.matched} />}
      <div className="lv-quickadd__bar">
        <Icon icon={Plus} size={16} className="lv-quickadd__plus" />
        <input
          ref={input}
          className="lv-quickadd__input"
          value={text}
          placeholder={placeholder}
          aria-label={label ?? placeholder}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onKeyDown}
          onPaste={onPaste}
          enterKeyHint="done"
        />
        {controls}
        {attachButton && <ImageAttachButton files={images} onChange={setImages} />}
        {onExpand && (
          <IconButton
            label={expandLabel}
            icon={Maximize2}
            size="sm"
            variant="ghost"
            onClick={expand}
          />
        )}
        <Button size="sm" variant="primary" onClick={() => void submit()} disabled={!text.trim()}>
          Add
        </Button>
      </div>
      {images.length > 0 && (
        <ul className="lv-quickadd__images" aria-label="Staged images">
          {images.map((file, index) => (
            <li key={`${file.name}-${index}`} className="lv-quickadd__image">
              <Icon icon={ImagePlus} size={12} />
              <span>{file.name || "Image"}</span>
              <IconButton
                label={`Remove ${file.name || "image"}`}
                icon={X}
                size="sm"
                onClick={() => setImages((now) => now.filter((_, i) => i !== index))}
              />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
