-- Changes the assistant proposed that wait for the person's approval: the conversation they were
-- proposed in (a digest of its messages) and the exact tool calls (JSON text). An approval
-- runs a proposal's calls once, and only when the calls sent back are these; the row then goes.
CREATE TABLE assistant_proposals (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  conversation_digest TEXT NOT NULL,
  calls TEXT NOT NULL,
  created_at TEXT NOT NULL
);

CREATE INDEX assistant_proposals_by_conversation
  ON assistant_proposals (user_id, conversation_digest);
