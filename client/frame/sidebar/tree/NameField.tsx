// The inline field that names a new list or sublist: Enter or "Add" submits a non-blank name,
// Escape closes. While a create is running further submits are ignored, so a double Enter never
// makes two lists.

import { useRef, useState, type FormEvent, type KeyboardEvent } from "react";
import { Button } from "../../../ui";

export interface NameFieldProps {
  placeholder: string;
  /** Creates the list; resolves when the service has answered. */
  onSubmit(name: string): Promise<void>;
  onClose(): void;
  /** Indentation of the field (the depth of the rows it adds to). */
  depth?: number;
}

export function NameField({ placeholder, onSubmit, onClose, depth = 0 }: NameFieldProps) {
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const running = useRef(false);

  const submit = async (event?: FormEvent): Promise<void> => {
    event?.preventDefault();
    const trimmed = name.trim();
    if (!trimmed || running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await onSubmit(trimmed);
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    }
  };

  return (
    <form
      className="sb-name-field"
      style={{ "--depth": depth } as React.CSSProperties}
      onSubmit={(event) => void submit(event)}
    >
      <input
        className="sb-name-field__input"
        value={name}
        placeholder={placeholder}
        aria-label={placeholder}
        autoFocus
        onChange={(event) => setName(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <Button type="submit" size="sm" variant="primary" disabled={!name.trim()} loading={busy}>
        Add
      </Button>
    </form>
  );
}
