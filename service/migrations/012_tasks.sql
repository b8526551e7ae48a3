-- Tasks. Ids may be minted by clients (a repeated create with the same id is the same task).
-- Instants are wire-form text, so range conditions on them are time ranges; context_tags and
-- recurrence are JSON text as the records carry them, with the labels also in task_labels for
-- queries.
CREATE TABLE tasks (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  list_id TEXT REFERENCES lists (id) ON DELETE CASCADE,
  parent_task_id TEXT REFERENCES tasks (id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  status_id TEXT REFERENCES statuses (id) ON DELETE SET NULL,
  priority INTEGER NOT NULL DEFAULT 0,
  position DOUBLE PRECISION NOT NULL DEFAULT 0,
  due_at TEXT,
  start_at TEXT,
  completed_at TEXT,
  hide_until TEXT,
  remind_at TEXT,
  context_tags TEXT NOT NULL DEFAULT '[]',
  effort INTEGER,
  is_next_action INTEGER NOT NULL DEFAULT 0,
  recurrence TEXT,
  task_type TEXT,
  best_time TEXT,
  assignee_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  -- Recurrence bookkeeping: the local day the series began ("YYYY-MM-DD", keeps the day of the
  -- month), and the occurrence that completing this one created (removed again on reopen while
  -- untouched).
  recurrence_origin TEXT,
  next_occurrence_id TEXT,
  -- The status a task had before completing filed it under its list's completed column.
  status_before_completion TEXT
);
CREATE INDEX tasks_list ON tasks (list_id, parent_task_id, position);
CREATE INDEX tasks_parent ON tasks (parent_task_id);
CREATE INDEX tasks_owner_due ON tasks (owner_id, due_at);
CREATE INDEX tasks_owner_completed ON tasks (owner_id, completed_at);
CREATE INDEX tasks_owner_next ON tasks (owner_id, is_next_action);
CREATE INDEX tasks_status ON tasks (status_id);
CREATE INDEX tasks_owner_type ON tasks (owner_id, task_type);

CREATE TABLE task_labels (
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  label TEXT NOT NULL,
  label_key TEXT NOT NULL,
  PRIMARY KEY (task_id, label_key)
);
CREATE INDEX task_labels_owner ON task_labels (owner_id, label_key);

-- Deleted task ids, so that replaying a delete (or a create) from an offline queue is harmless.
CREATE TABLE task_tombstones (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  deleted_at TEXT NOT NULL
);
CREATE INDEX task_tombstones_owner ON task_tombstones (owner_id);
