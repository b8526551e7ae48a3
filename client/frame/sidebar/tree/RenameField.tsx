// Inline rename: the name is replaced by a field holding it, fully selected. Enter or leaving the
// field commits, Escape cancels; a blank or unchanged name only closes the field.

import { useEffect, useRef, type KeyboardEvent } from "react";
import { renameTo } from "../model/rowMenu";

export interface RenameFieldProps {
  name: string;
  onCommit(name: string): void;
  onClose(): void;
}

export function RenameField({ name, onCommit, onClose }: RenameFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  // Enter, Escape and the blur that follows must finish the rename once.
  const finished = useRef(false);

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  const finish = (commit: boolean): void => {
    if (finished.current) return;
    finished.current = true;
    const next = commit ? renameTo(name, input.current?.value ?? "") : null;
    onClose();
    if (next !== null) onCommit(next);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === "Enter") {
      event.preventDefault();
      finish(true);
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      finish(false);
    }
  };

  return (
    <input
      ref={input}
      className="sb-rename"
      defaultValue={name}
      aria-label={`Rename ${name}`}
      onKeyDown={onKeyDown}
      onBlur={() => finish(true)}
    />
  );
}
