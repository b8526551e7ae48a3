-- Workflow statuses (board columns): global ones (list_id NULL) belong to their owner's workspace
-- board; the others to one list. At most one completed column per list (and one global one) is kept
-- by the service when a status is marked completed.
CREATE TABLE statuses (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  list_id TEXT REFERENCES lists (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  position DOUBLE PRECISION NOT NULL DEFAULT 0,
  color TEXT,
  is_completed INTEGER NOT NULL DEFAULT 0,
  canonical_key TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX statuses_owner ON statuses (owner_id, list_id);
CREATE INDEX statuses_list ON statuses (list_id);
