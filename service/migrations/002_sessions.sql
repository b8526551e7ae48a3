-- Sign-in sessions. Only a SHA-256 digest of the cookie's token is stored.
-- user_id deliberately has no foreign key: when an account is deleted, the other devices'
-- sessions stay until they expire so that those devices learn "the account no longer exists"
-- (GET /auth/me answers 404) instead of a plain "signed out".
CREATE TABLE sessions (
  id TEXT PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  user_id TEXT NOT NULL,
  created_at TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  last_seen_at TEXT NOT NULL
);
CREATE INDEX sessions_user ON sessions (user_id);
CREATE INDEX sessions_expiry ON sessions (expires_at);
