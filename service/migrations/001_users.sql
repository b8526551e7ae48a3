-- Accounts. E-mail addresses are stored trimmed and lower-cased; instants are
-- "YYYY-MM-DDTHH:MM:SS.mmmZ" text (text order = time order); booleans are 0/1.
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT,
  display_name TEXT,
  avatar_url TEXT,
  bio TEXT,
  email_verified INTEGER NOT NULL DEFAULT 0,
  marketing_opt_in INTEGER NOT NULL DEFAULT 0,
  referral_code TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
