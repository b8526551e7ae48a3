-- The files behind task attachments, kept in the data folder by the SHA-256 of their bytes (the
-- same bytes are stored once, whichever attachments share them). A file whose row no attachment
-- refers to any more is removed, row and bytes.
CREATE TABLE attachment_files (
  storage_key TEXT PRIMARY KEY,
  size_bytes INTEGER NOT NULL,
  created_at TEXT NOT NULL
);

-- What an upload carries besides the file: the image's own size and a preview made by the client
-- (a file of its own, by its hash; none when no preview was sent).
ALTER TABLE task_attachments ADD COLUMN width INTEGER;
ALTER TABLE task_attachments ADD COLUMN height INTEGER;
ALTER TABLE task_attachments ADD COLUMN thumb_key TEXT;
ALTER TABLE task_attachments ADD COLUMN thumb_mime_type TEXT;

CREATE INDEX task_attachments_storage ON task_attachments (storage_key);
CREATE INDEX task_attachments_thumb ON task_attachments (thumb_key);
CREATE INDEX task_attachments_owner ON task_attachments (owner_id);
