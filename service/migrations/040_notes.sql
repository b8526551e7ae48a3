-- Notes: Markdown bodies filed under "/"-separated folder paths (a folder exists only through the
-- notes in it). `version` counts the writes of a note, so a save based on an older version can be
-- refused; `excerpt` and `title_key` are kept on each write for the vault list and for resolving
-- wikilinks by title.
CREATE TABLE notes (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  workspace_id TEXT REFERENCES workspaces (id) ON DELETE SET NULL,
  title TEXT NOT NULL DEFAULT '',
  title_key TEXT NOT NULL DEFAULT '',
  content TEXT NOT NULL DEFAULT '',
  excerpt TEXT NOT NULL DEFAULT '',
  folder TEXT NOT NULL DEFAULT '',
  context_tags TEXT NOT NULL DEFAULT '[]',
  is_archived INTEGER NOT NULL DEFAULT 0,
  version INTEGER NOT NULL DEFAULT 1,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX notes_owner_recent ON notes (owner_id, is_archived, updated_at);
CREATE INDEX notes_owner_folder ON notes (owner_id, folder);
CREATE INDEX notes_owner_title ON notes (owner_id, title_key);

-- The labels of each note (the namespace tasks use), for the label filter and GET /labels.
CREATE TABLE note_labels (
  note_id TEXT NOT NULL REFERENCES notes (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  label TEXT NOT NULL,
  label_key TEXT NOT NULL,
  PRIMARY KEY (note_id, label_key)
);
CREATE INDEX note_labels_owner ON note_labels (owner_id, label_key);

-- The wikilinks written in each note: the lower-cased label, and the target id when the link
-- names one ('' otherwise). Renaming a note finds the notes that link to it by title here.
CREATE TABLE note_links (
  note_id TEXT NOT NULL REFERENCES notes (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  label_key TEXT NOT NULL,
  target_id TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (note_id, label_key, target_id)
);
CREATE INDEX note_links_owner_label ON note_links (owner_id, label_key);
CREATE INDEX note_links_owner_target ON note_links (owner_id, target_id);
