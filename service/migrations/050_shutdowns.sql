-- Evening shutdowns: one per user and local day ("YYYY-MM-DD"), with the note the day's journal
-- went into (null once that note is deleted) and the hand-off for the next "Plan my day".
CREATE TABLE shutdowns (
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  day TEXT NOT NULL,
  note_id TEXT REFERENCES notes (id) ON DELETE SET NULL,
  handoff TEXT,
  saved_at TEXT NOT NULL,
  PRIMARY KEY (user_id, day)
);
CREATE INDEX shutdowns_saved ON shutdowns (user_id, saved_at);
