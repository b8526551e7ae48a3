// "New folder": dropping a list into a plain list asks for the name of a folder that will hold
// both. The name starts as the target's name, " & " and the dragged list's name, fully selected.

import { Folder } from "lucide-react";
import { useEffect, useRef, useState, type FormEvent } from "react";
import type { ListNode } from "../../../protocol";
import { Button, Dialog } from "../../../ui";
import { folderNameFor } from "../model/texts";

export interface FolderPromptProps {
  dragged: Pick<ListNode, "id" | "name">;
  target: Pick<ListNode, "id" | "name">;
  /** Creates the folder and moves both lists into it; resolves when done. */
  onCreate(name: string): Promise<void>;
  onCancel(): void;
}

export function FolderPrompt({ dragged, target, onCreate, onCancel }: FolderPromptProps) {
  const [name, setName] = useState(() => folderNameFor(target.name, dragged.name));
  const [creating, setCreating] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const blank = name.trim() === "";

  // After the dialog has placed the focus in the field: select the whole name.
  useEffect(() => {
    const timer = setTimeout(() => input.current?.select());
    return () => clearTimeout(timer);
  }, []);

  const submit = async (event: FormEvent): Promise<void> => {
    event.preventDefault();
    if (blank || creating) return;
    setCreating(true);
    try {
      await onCreate(name.trim());
    } finally {
      setCreating(false);
    }
  };

  return (
    <Dialog
      open
      onClose={onCancel}
      title="New folder"
      icon={Folder}
      size="sm"
      footer={
        <>
          <Button onClick={onCancel}>Cancel</Button>
          <Button
            type="submit"
            form="sb-folder-prompt"
            variant="primary"
            disabled={blank || creating}
          >
            {creating ? "Creating…" : "Create folder"}
          </Button>
        </>
      }
    >
      <form id="sb-folder-prompt" className="sb-folder-prompt" onSubmit={(e) => void submit(e)}>
        <p className="sb-folder-prompt__text">
          Put <strong>“{dragged.name}”</strong> and <strong>“{target.name}”</strong> together in a
          folder. Name it:
        </p>
        <input
          ref={input}
          className="sb-folder-prompt__input"
          value={name}
          placeholder="Folder name"
          aria-label="Folder name"
          data-autofocus=""
          onChange={(event) => setName(event.target.value)}
        />
      </form>
    </Dialog>
  );
}
