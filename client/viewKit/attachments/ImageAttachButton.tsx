// The staging button of every task composer: it opens the file chooser without taking the focus
// from the composer's field, and appends the chosen allowed files to the staged ones. With files
// staged it shows their number and a small button that removes them all.

import { ImagePlus, X } from "lucide-react";
import { useRef, type ChangeEvent } from "react";
import { IconButton, cx } from "../../ui";
import { ATTACHMENT_ACCEPT, isAllowedAttachment } from "./attachmentFiles";
import "./attachments.css";

export interface ImageAttachButtonProps {
  files: readonly File[];
  onChange: (files: File[]) => void;
  className?: string;
}

export const ATTACH_A_FILE = "Attach a file (image, PDF, or ZIP)";

/** "Attach a file (image, PDF, or ZIP)", or "2 files attached — add another". */
export function attachButtonLabel(count: number): string {
  if (count <= 0) return ATTACH_A_FILE;
  return `${count} ${count === 1 ? "file" : "files"} attached \u2014 add another`;
}

export function ImageAttachButton({ files, onChange, className }: ImageAttachButtonProps) {
  const chooser = useRef<HTMLInputElement>(null);
  const count = files.length;

  const chosen = (event: ChangeEvent<HTMLInputElement>): void => {
    const picked = Array.from(event.target.files ?? []).filter(isAllowedAttachment);
    // Cleared so that choosing the same file again is a change too.
    event.target.value = "";
    if (picked.length > 0) onChange([...files, ...picked]);
  };

  return (
    <span className={cx("tuvo-attach", count > 0 && "tuvo-attach--staged", className)}>
      <IconButton
        label={attachButtonLabel(count)}
        icon={ImagePlus}
        size="sm"
        variant="ghost"
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => chooser.current?.click()}
      />
      {count > 0 && (
        <span className="tuvo-attach__count" aria-hidden="true">
          {count}
        </span>
      )}
      {count > 0 && (
        <IconButton
          label="Remove attached files"
          icon={X}
          size="sm"
          variant="ghost"
          className="tuvo-attach__clear"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => onChange([])}
        />
      )}
      <input
        ref={chooser}
        type="file"
        multiple
        accept={ATTACHMENT_ACCEPT}
        className="tuvo-attach__chooser"
        tabIndex={-1}
        aria-hidden="true"
        onChange={chosen}
      />
    </span>
  );
}
