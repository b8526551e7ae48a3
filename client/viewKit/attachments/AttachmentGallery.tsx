// The attachments of one task, for the task editor: a header with the count and the attach
// button, then one tile per file (an image's preview, or a glyph), each opening the full file
// outside the application and removable after a confirmation. Uploads and removals go through
// the data layer's operations; the gallery refetches after each.

import { useQuery } from "@tanstack/react-query";
import { FileArchive, FileText, ImagePlus, Link2, X, type LucideIcon } from "lucide-react";
import { useRef, useState, type ChangeEvent } from "react";
import { queries } from "../../data";
import { useAttachToTask, useRemoveAttachment } from "../../data/optimistic";
import { resourceUrl, type Attachment } from "../../protocol";
import { confirm } from "../../services";
import { Icon, IconButton, Tooltip } from "../../ui";
import { ATTACHMENT_ACCEPT, isAllowedAttachment } from "./attachmentFiles";
import { ATTACH_A_FILE } from "./ImageAttachButton";
import { tileAspect, tileKind, type TileKind } from "./tiles";
import "./attachments.css";

export const NO_ATTACHMENTS =
  "No attachments yet \u2014 tap the button to add an image, PDF, or ZIP.";

const GLYPHS: Record<Exclude<TileKind, "image">, LucideIcon> = {
  pdf: FileText,
  zip: FileArchive,
  file: Link2,
};

export interface AttachmentGalleryProps {
  taskId: string;
  /** The description as the editor shows it; image references to a removed file leave it. */
  description?: string;
}

function Tile({ attachment, onRemove }: { attachment: Attachment; onRemove: () => void }) {
  const kind = tileKind(attachment);
  const name = attachment.filename;
  return (
    <li className="tuvo-tile">
      <a
        className="tuvo-tile__link"
        href={resourceUrl(attachment.url)}
        target="_blank"
        rel="noopener noreferrer"
        title={`Open ${name}`}
        aria-label={`Open ${name}`}
        style={
          kind === "image"
            ? { aspectRatio: tileAspect(attachment.width, attachment.height) }
            : undefined
        }
      >
        {kind === "image" ? (
          <img
            className="tuvo-tile__image"
            src={resourceUrl(attachment.thumbUrl)}
            alt=""
            loading="lazy"
            decoding="async"
          />
        ) : (
          <span className="tuvo-tile__glyph" data-kind={kind}>
            <Icon icon={GLYPHS[kind]} size={28} />
          </span>
        )}
      </a>
      <span className="tuvo-tile__name" title={name}>
        {name}
      </span>
      <IconButton
        label="Remove attachment"
        icon={X}
        size="sm"
        variant="secondary"
        className="tuvo-tile__remove"
        onClick={onRemove}
      />
    </li>
  );
}

export function AttachmentGallery({ taskId, description }: AttachmentGalleryProps) {
  const attachments = useQuery(queries.attachments(taskId)).data ?? [];
  const attach = useAttachToTask();
  const removeAttachment = useRemoveAttachment();
  const [uploading, setUploading] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  const chosen = async (event: ChangeEvent<HTMLInputElement>): Promise<void> => {
    const files = Array.from(event.target.files ?? []).filter(isAllowedAttachment);
    event.target.value = "";
    if (files.length === 0) return;
    setUploading(true);
    try {
      await attach(taskId, files);
    } finally {
      setUploading(false);
    }
  };

  const remove = async (attachment: Attachment): Promise<void> => {
    const yes = await confirm({
      title: "Remove attachment?",
      message: `Remove ${attachment.filename}?`,
      confirmLabel: "Remove",
      danger: true,
    });
    if (yes) await removeAttachment(taskId, attachment, description);
  };

  return (
    <section className="tuvo-gallery" aria-label="Attachments">
      <div className="tuvo-gallery__head">
        <h3 className="tuvo-gallery__title">Attachments</h3>
        {attachments.length > 0 && (
          <span className="tuvo-gallery__count">{attachments.length}</span>
        )}
        {uploading && <span className="tuvo-gallery__busy">Uploading…</span>}
        <span className="tuvo-gallery__spacer" />
        <Tooltip content={ATTACH_A_FILE} describe={false}>
          <IconButton
            label="Attach a file"
            icon={ImagePlus}
            size="sm"
            tooltip={false}
            disabled={uploading}
            onClick={() => chooser.current?.click()}
          />
        </Tooltip>
        <input
          ref={chooser}
          type="file"
          multiple
          accept={ATTACHMENT_ACCEPT}
          className="tuvo-attach__chooser"
          tabIndex={-1}
          aria-hidden="true"
          onChange={(event) => void chosen(event)}
        />
      </div>
      {attachments.length === 0 ? (
        <p className="tuvo-gallery__empty">{NO_ATTACHMENTS}</p>
      ) : (
        <ul className="tuvo-gallery__tiles">
          {attachments.map((attachment) => (
            <Tile
              key={attachment.id}
              attachment={attachment}
              onRemove={() => void remove(attachment)}
            />
          ))}
        </ul>
      )}
    </section>
  );
}
