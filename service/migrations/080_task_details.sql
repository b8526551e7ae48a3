-- What the task editor shows about a task besides its own fields. Every table goes with its task
-- (ON DELETE CASCADE), so deleting a task leaves nothing that names it.

-- The other lists a task is posted in, each with the task's status there. The home list is the
-- task's own `list_id`; a task is in at most five lists, its home list included.
CREATE TABLE task_list_memberships (
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  list_id TEXT NOT NULL REFERENCES lists (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  status_id TEXT REFERENCES statuses (id) ON DELETE SET NULL,
  position DOUBLE PRECISION NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  PRIMARY KEY (task_id, list_id)
);
CREATE INDEX task_list_memberships_list ON task_list_memberships (list_id);

-- "`task_id` waits on `depends_on_id`". The rows never form a cycle (the command refuses one).
CREATE TABLE task_dependencies (
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  depends_on_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  PRIMARY KEY (task_id, depends_on_id)
);
CREATE INDEX task_dependencies_on ON task_dependencies (depends_on_id);

-- Notes linked to a task from its editor.
CREATE TABLE task_note_links (
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  note_id TEXT NOT NULL REFERENCES notes (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  PRIMARY KEY (task_id, note_id)
);
CREATE INDEX task_note_links_note ON task_note_links (note_id);

-- The wikilinks written in each task's description, in text order: the label as written
-- (trimmed) and the task its target id names when that task existed when the text was saved.
-- Without a target task the link resolves by title when read; a deleted target leaves NULL.
CREATE TABLE task_links (
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  label TEXT NOT NULL,
  target_id TEXT REFERENCES tasks (id) ON DELETE SET NULL,
  PRIMARY KEY (task_id, position)
);
CREATE INDEX task_links_target ON task_links (target_id);
CREATE INDEX task_links_owner ON task_links (owner_id);

-- A task's discussion. Replies are one level deep (`parent_id` names a top-level comment) and go
-- with it. `author_kind` 'tuvo' marks a comment the assistant wrote under the author's account.
CREATE TABLE task_comments (
  id TEXT PRIMARY KEY,
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  parent_id TEXT REFERENCES task_comments (id) ON DELETE CASCADE,
  author_id TEXT REFERENCES users (id) ON DELETE SET NULL,
  author_kind TEXT NOT NULL DEFAULT 'user',
  body TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX task_comments_task ON task_comments (task_id, created_at);
CREATE INDEX task_comments_parent ON task_comments (parent_id);

-- The history of each task, written by every task write: who (`actor_id`, and `source`: 'app',
-- 'tuvo' for the assistant, 'api' for the programming interface), what (`kind`, `detail` and
-- `changes`, a JSON array of {field, from, to}), and when. `ordinal` numbers the task's entries
-- from 0 in the order they were written.
CREATE TABLE task_activity (
  id TEXT PRIMARY KEY,
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  actor_id TEXT REFERENCES users (id) ON DELETE SET NULL,
  source TEXT NOT NULL DEFAULT 'app',
  kind TEXT NOT NULL,
  detail TEXT NOT NULL DEFAULT '',
  changes TEXT NOT NULL DEFAULT '[]',
  ordinal INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX task_activity_task ON task_activity (task_id, ordinal);
