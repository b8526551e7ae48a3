-- Calendar settings per user: the published feed address (sealed with the service's secrets
-- key, never stored in the clear; `feed_digest` is its keyed digest, for telling whether it
-- changed), the working day in minutes after local midnight, and the client's last offset
-- (minutes east of UTC).
CREATE TABLE calendar_prefs (
  user_id TEXT PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
  feed_url_sealed TEXT,
  feed_digest TEXT,
  workday_start_min INTEGER NOT NULL DEFAULT 540,
  workday_end_min INTEGER NOT NULL DEFAULT 1080,
  tz_offset_minutes INTEGER NOT NULL DEFAULT 0,
  updated_at TEXT NOT NULL
);

-- The last copy read from a user's feed, with the validators for the next conditional request.
-- `feed_digest` names the address it came from; a copy of another address is not used.
-- `fetched_at` is the last read that brought or confirmed the copy, `checked_at` the last try,
-- `last_error` what went wrong on it (null when it succeeded).
CREATE TABLE calendar_feed_copies (
  user_id TEXT PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
  feed_digest TEXT NOT NULL,
  body TEXT,
  etag TEXT,
  last_modified TEXT,
  fetched_at TEXT,
  checked_at TEXT NOT NULL,
  last_error TEXT
);
