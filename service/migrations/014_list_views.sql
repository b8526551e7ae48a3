-- Per-user view settings of lists: the remembered view mode and the personal ListViewState.
CREATE TABLE list_view_modes (
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  list_id TEXT NOT NULL REFERENCES lists (id) ON DELETE CASCADE,
  view TEXT NOT NULL CHECK (view IN ('list', 'board', 'gantt')),
  updated_at TEXT NOT NULL,
  PRIMARY KEY (user_id, list_id)
);
CREATE TABLE list_view_states (
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  list_id TEXT NOT NULL REFERENCES lists (id) ON DELETE CASCADE,
  state TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (user_id, list_id)
);
