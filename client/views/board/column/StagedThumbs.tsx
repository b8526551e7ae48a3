// The files staged in an add-card control, as small removable thumbnails (a glyph for files
// that are not images).

import { ImageIcon, X } from "lucide-react";
import { useEffect, useState } from "react";
import { Icon, IconButton } from "../../../ui";

function Thumb({ file, onRemove }: { file: File; onRemove: () => void }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (typeof URL.createObjectURL !== "function" || !file.type.startsWith("image/")) {
      return undefined;
    }
    const made = URL.createObjectURL(file);
    setUrl(made);
    return () => URL.revokeObjectURL(made);
  }, [file]);
  return (
    <li className="bd-thumb">
      {url ? (
        <img src={url} alt={file.name || "Image"} className="bd-thumb__image" />
      ) : (
        <span className="bd-thumb__image bd-thumb__image--blank">
          <Icon icon={ImageIcon} size={14} />
        </span>
      )}
      <IconButton
        label="Remove image"
        icon={X}
        size="sm"
        variant="secondary"
        className="bd-thumb__remove"
        onMouseDown={(event) => event.preventDefault()}
        onClick={onRemove}
      />
    </li>
  );
}

export function StagedThumbs({
  files,
  onChange,
}: {
  files: readonly File[];
  onChange: (files: File[]) => void;
}) {
  if (files.length === 0) return null;
  return (
    <ul className="bd-thumbs" aria-label="Staged images">
      {files.map((file, index) => (
        <Thumb
          key={`${file.name}-${file.size}-${index}`}
          file={file}
          onRemove={() => onChange(files.filter((_, i) => i !== index))}
        />
      ))}
    </ul>
  );
}
