// A button that opens a file chooser (files, or a whole folder), reads "Importing…" while its
// import runs, and resets the chooser after each choice so the same file can be chosen again.

import type { LucideIcon } from "lucide-react";
import { useRef, type ChangeEvent } from "react";
import { Button } from "../../ui";

export interface FilePickButtonProps {
  label: string;
  icon?: LucideIcon;
  accept?: string;
  multiple?: boolean;
  folder?: boolean;
  busy: boolean;
  onFiles: (files: File[]) => void;
}

export function FilePickButton({
  label,
  icon,
  accept,
  multiple = false,
  folder = false,
  busy,
  onFiles,
}: FilePickButtonProps) {
  const input = useRef<HTMLInputElement>(null);
  const chosen = (event: ChangeEvent<HTMLInputElement>) => {
    const files = [...(event.target.files ?? [])];
    event.target.value = "";
    onFiles(files);
  };
  // Folder choosers are not in React's input attributes; set them on the element itself.
  const folderProps = folder ? { webkitdirectory: "", directory: "" } : {};
  return (
    <>
      <Button icon={icon} disabled={busy} onClick={() => input.current?.click()}>
        {busy ? "Importing…" : label}
      </Button>
      <input
        ref={input}
        type="file"
        className="ui-visually-hidden"
        tabIndex={-1}
        aria-label={label}
        accept={accept}
        multiple={multiple || folder}
        onChange={chosen}
        {...folderProps}
      />
    </>
  );
}
