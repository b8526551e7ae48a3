// Inline rename: the name is replaced by a field holding it, fully selected. Enter or leaving the
// field commits, Escape cancels; a blank or unchanged name only closes the field.
//
// "Leaving" means the user moved on (a press elsewhere, Tab). Focus taken by code — the page the
// name's link just opened focusing its own field, a closing menu returning focus to its button —
// is taken back, so a double-click on a list's name can rename it.

import { useEffect, useRef, type FocusEvent, type KeyboardEvent } from "react";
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
  const userLeft = useRef(false);

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
    const onPointerDown = (event: PointerEvent): void => {
      if (event.target !== input.current) userLeft.current = true;
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    return () => document.removeEventListener("pointerdown", onPointerDown, true);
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
    } else if (event.key === "Tab") {
      userLeft.current = true;
    }
  };

  const onBlur = (event: FocusEvent<HTMLInputElement>): void => {
    if (userLeft.current) {
      finish(true);
      return;
    }
    // Focus went nowhere in the page (another window took it): the field waits for the user.
    if (event.relatedTarget === null) return;
    setTimeout(() => {
      if (!finished.current && document.activeElement !== input.current) input.current?.focus();
    });
  };

  return (
    <input
      ref={input}
      className="sb-rename"
      defaultValue={name}
      aria-label={`Rename ${name}`}
      onKeyDown={onKeyDown}
      onBlur={onBlur}
    />
  );
}
