-- Goals and their key results. A key result measures a number from a start to a target value, a
-- set of linked tasks, or a linked list; its progress is computed from the live data on every read.
-- Deleting a linked task removes it from the key result, deleting a linked list leaves the key
-- result without a list (both by the references below), so no key result ever names a record that
-- is gone.
CREATE TABLE goals (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  icon TEXT,
  color TEXT,
  mode TEXT NOT NULL DEFAULT 'okr' CHECK (mode IN ('okr', 'simple')),
  -- The end of the goal's timeline: the last instant of the target day in the owner's zone.
  target_date TEXT,
  is_archived INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX goals_owner ON goals (owner_id, created_at);

CREATE TABLE key_results (
  id TEXT PRIMARY KEY,
  goal_id TEXT NOT NULL REFERENCES goals (id) ON DELETE CASCADE,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  kind TEXT NOT NULL DEFAULT 'metric' CHECK (kind IN ('metric', 'task', 'list')),
  start_value DOUBLE PRECISION NOT NULL DEFAULT 0,
  target_value DOUBLE PRECISION NOT NULL DEFAULT 100,
  current_value DOUBLE PRECISION NOT NULL DEFAULT 0,
  unit TEXT NOT NULL DEFAULT '',
  linked_list_id TEXT REFERENCES lists (id) ON DELETE SET NULL,
  position DOUBLE PRECISION NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX key_results_goal ON key_results (goal_id, position);
CREATE INDEX key_results_owner ON key_results (owner_id);
CREATE INDEX key_results_list ON key_results (linked_list_id);

-- The tasks a key result of kind 'task' tracks, in the order they were linked.
CREATE TABLE key_result_tasks (
  key_result_id TEXT NOT NULL REFERENCES key_results (id) ON DELETE CASCADE,
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  PRIMARY KEY (key_result_id, task_id)
);
CREATE INDEX key_result_tasks_task ON key_result_tasks (task_id);

-- One progress sample per key result and local day of its owner ("YYYY-MM-DD"), the day's latest
-- value: devices without a trend of their own fill it from here.
CREATE TABLE key_result_days (
  key_result_id TEXT NOT NULL REFERENCES key_results (id) ON DELETE CASCADE,
  day TEXT NOT NULL,
  progress INTEGER NOT NULL,
  PRIMARY KEY (key_result_id, day)
);
