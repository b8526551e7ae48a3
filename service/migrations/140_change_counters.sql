-- How often each family of a user's data ("tasks", "lists", ...) has changed: a read's validator
-- (its ETag) is made from the counters of the families it is built from.
CREATE TABLE change_counters (
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  family TEXT NOT NULL,
  counter INTEGER NOT NULL,
  PRIMARY KEY (user_id, family)
);
