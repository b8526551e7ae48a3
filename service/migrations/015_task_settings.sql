-- Per-user task settings: the IANA time zone the client reported (for daylight-saving-correct
-- recurrence), the last `tzOffset` a day-based read carried, and whether the default global
-- statuses have been created.
CREATE TABLE task_settings (
  user_id TEXT PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
  time_zone TEXT,
  tz_offset INTEGER,
  statuses_seeded INTEGER NOT NULL DEFAULT 0,
  updated_at TEXT NOT NULL
);
