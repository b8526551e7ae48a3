-- Time tracking. The focus timer: at most one session per user (whatever the device), on one of
-- their tasks. `segment_started_at` is the start of the running segment (of the last one while
-- paused); `spans` holds the finished running segments as JSON [["start","end"], ...];
-- `version` grows with every change, so a writer can tell that the row moved under it.
CREATE TABLE focus_timers (
  user_id TEXT PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
  session_id TEXT NOT NULL,
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  task_title TEXT NOT NULL,
  state TEXT NOT NULL,
  segment_started_at TEXT NOT NULL,
  spans TEXT NOT NULL DEFAULT '[]',
  version INTEGER NOT NULL DEFAULT 1,
  updated_at TEXT NOT NULL
);
CREATE INDEX focus_timers_task ON focus_timers (task_id);

-- Finished spans of tracked time: a stopped timer session (id = the session's id, so a session
-- becomes at most one entry) or minutes logged by hand. `started_at`/`ended_at` enclose `spans`,
-- the running segments (pauses excluded), whose lengths add up to `seconds`. `capped` marks a
-- session the service closed because it ran past the longest allowed session.
CREATE TABLE time_entries (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  task_id TEXT NOT NULL REFERENCES tasks (id) ON DELETE CASCADE,
  started_at TEXT NOT NULL,
  ended_at TEXT NOT NULL,
  seconds INTEGER NOT NULL,
  source TEXT NOT NULL,
  capped INTEGER NOT NULL DEFAULT 0,
  spans TEXT NOT NULL,
  recorded_at TEXT NOT NULL
);
CREATE INDEX time_entries_owner_started ON time_entries (owner_id, started_at);
CREATE INDEX time_entries_owner_recorded ON time_entries (owner_id, recorded_at);
CREATE INDEX time_entries_task ON time_entries (task_id, started_at);
