-- The full-text search index over tasks, notes and lists. `search_documents` holds one row per
-- searchable thing, written by the triggers below in the same transaction as the write that
-- changes it, so the index never lags behind the data; `search_index` is SQLite's FTS5 index over
-- those rows (external content: the text is stored once, in `search_documents`).
--
-- `scope` is one word made of the kind and the owner ("task" + hex of the owner id): the index
-- narrows a search to one owner's things of one kind by matching it, before any ranking. The
-- tokenizer folds case and removes diacritics ("Café" is indexed as "cafe"); the prefix indexes
-- make the first letters of a word, as typed, as quick to find as whole words.
--
-- PostgreSQL keeps the same table with a tsvector column (migrations/postgres/090_search_index.sql).
CREATE TABLE search_documents (
  doc_id INTEGER PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('task', 'note', 'list')),
  item_id TEXT NOT NULL,
  title TEXT NOT NULL,
  tags TEXT NOT NULL,
  body TEXT NOT NULL,
  scope TEXT NOT NULL,
  -- A completed task, an archived note or list: found, but after the others.
  inactive INTEGER NOT NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (kind, item_id)
);
CREATE INDEX search_documents_owner ON search_documents (owner_id, kind);

CREATE VIRTUAL TABLE search_index USING fts5 (
  title, tags, body, scope,
  content = 'search_documents', content_rowid = 'doc_id',
  tokenize = 'unicode61 remove_diacritics 2', prefix = '1 2 3'
);

CREATE TRIGGER search_documents_added AFTER INSERT ON search_documents BEGIN
  INSERT INTO search_index (rowid, title, tags, body, scope)
  VALUES (new.doc_id, new.title, new.tags, new.body, new.scope);
END;

CREATE TRIGGER search_documents_removed AFTER DELETE ON search_documents BEGIN
  INSERT INTO search_index (search_index, rowid, title, tags, body, scope)
  VALUES ('delete', old.doc_id, old.title, old.tags, old.body, old.scope);
END;

CREATE TRIGGER search_documents_changed AFTER UPDATE OF title, tags, body, scope
  ON search_documents
  WHEN old.title IS NOT new.title OR old.tags IS NOT new.tags OR old.body IS NOT new.body
    OR old.scope IS NOT new.scope
BEGIN
  INSERT INTO search_index (search_index, rowid, title, tags, body, scope)
  VALUES ('delete', old.doc_id, old.title, old.tags, old.body, old.scope);
  INSERT INTO search_index (rowid, title, tags, body, scope)
  VALUES (new.doc_id, new.title, new.tags, new.body, new.scope);
END;

-- What is there already.
INSERT INTO search_documents (owner_id, kind, item_id, title, tags, body, scope, inactive,
                              updated_at)
SELECT owner_id, 'task', id, title, context_tags, description, 'task' || hex(owner_id),
       completed_at IS NOT NULL, updated_at
FROM tasks;
INSERT INTO search_documents (owner_id, kind, item_id, title, tags, body, scope, inactive,
                              updated_at)
SELECT owner_id, 'note', id, title, context_tags, content, 'note' || hex(owner_id), is_archived,
       updated_at
FROM notes;
INSERT INTO search_documents (owner_id, kind, item_id, title, tags, body, scope, inactive,
                              updated_at)
SELECT owner_id, 'list', id, name, '', '', 'list' || hex(owner_id), archived, updated_at
FROM lists;

-- Every write from now on. Rows only rewrite their document when what the index holds changes
-- (a reorder or a move leaves it alone).
CREATE TRIGGER tasks_search_added AFTER INSERT ON tasks BEGIN
  INSERT INTO search_documents (owner_id, kind, item_id, title, tags, body, scope, inactive,
                                updated_at)
  VALUES (new.owner_id, 'task', new.id, new.title, new.context_tags, new.description,
          'task' || hex(new.owner_id), new.completed_at IS NOT NULL, new.updated_at);
END;

CREATE TRIGGER tasks_search_changed AFTER UPDATE ON tasks
  WHEN old.title IS NOT new.title OR old.description IS NOT new.description
    OR old.context_tags IS NOT new.context_tags OR old.owner_id IS NOT new.owner_id
    OR (old.completed_at IS NULL) <> (new.completed_at IS NULL)
BEGIN
  UPDATE search_documents
  SET owner_id = new.owner_id, title = new.title, tags = new.context_tags,
      body = new.description, scope = 'task' || hex(new.owner_id),
      inactive = new.completed_at IS NOT NULL, updated_at = new.updated_at
  WHERE kind = 'task' AND item_id = new.id;
END;

CREATE TRIGGER tasks_search_removed AFTER DELETE ON tasks BEGIN
  DELETE FROM search_documents WHERE kind = 'task' AND item_id = old.id;
END;

CREATE TRIGGER notes_search_added AFTER INSERT ON notes BEGIN
  INSERT INTO search_documents (owner_id, kind, item_id, title, tags, body, scope, inactive,
                                updated_at)
  VALUES (new.owner_id, 'note', new.id, new.title, new.context_tags, new.content,
          'note' || hex(new.owner_id), new.is_archived, new.updated_at);
END;

CREATE TRIGGER notes_search_changed AFTER UPDATE ON notes
  WHEN old.title IS NOT new.title OR old.content IS NOT new.content
    OR old.context_tags IS NOT new.context_tags OR old.owner_id IS NOT new.owner_id
    OR old.is_archived IS NOT new.is_archived
BEGIN
  UPDATE search_documents
  SET owner_id = new.owner_id, title = new.title, tags = new.context_tags, body = new.content,
      scope = 'note' || hex(new.owner_id), inactive = new.is_archived,
      updated_at = new.updated_at
  WHERE kind = 'note' AND item_id = new.id;
END;

CREATE TRIGGER notes_search_removed AFTER DELETE ON notes BEGIN
  DELETE FROM search_documents WHERE kind = 'note' AND item_id = old.id;
END;

CREATE TRIGGER lists_search_added AFTER INSERT ON lists BEGIN
  INSERT INTO search_documents (owner_id, kind, item_id, title, tags, body, scope, inactive,
                                updated_at)
  VALUES (new.owner_id, 'list', new.id, new.name, '', '', 'list' || hex(new.owner_id),
          new.archived, new.updated_at);
END;

CREATE TRIGGER lists_search_changed AFTER UPDATE ON lists
  WHEN old.name IS NOT new.name OR old.owner_id IS NOT new.owner_id
    OR old.archived IS NOT new.archived
BEGIN
  UPDATE search_documents
  SET owner_id = new.owner_id, title = new.name, scope = 'list' || hex(new.owner_id),
      inactive = new.archived, updated_at = new.updated_at
  WHERE kind = 'list' AND item_id = new.id;
END;

CREATE TRIGGER lists_search_removed AFTER DELETE ON lists BEGIN
  DELETE FROM search_documents WHERE kind = 'list' AND item_id = old.id;
END;
