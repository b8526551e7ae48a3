-- List settings beyond the minimal shape: appearance, project promotion, per-list switches and the
-- list's shared default view (a ListViewState as JSON text, or NULL).
ALTER TABLE lists ADD COLUMN color TEXT;
ALTER TABLE lists ADD COLUMN icon TEXT;
ALTER TABLE lists ADD COLUMN is_project INTEGER NOT NULL DEFAULT 0;
ALTER TABLE lists ADD COLUMN project_status TEXT NOT NULL DEFAULT 'active';
ALTER TABLE lists ADD COLUMN outcome TEXT NOT NULL DEFAULT '';
ALTER TABLE lists ADD COLUMN goal_id TEXT;
ALTER TABLE lists ADD COLUMN move_completed_to_status INTEGER NOT NULL DEFAULT 0;
ALTER TABLE lists ADD COLUMN notify_task_added INTEGER NOT NULL DEFAULT 1;
ALTER TABLE lists ADD COLUMN notify_task_completed INTEGER NOT NULL DEFAULT 1;
ALTER TABLE lists ADD COLUMN default_view TEXT;
CREATE INDEX lists_owner_parent ON lists (owner_id, parent_id, position);

-- Workspaces: an icon, and the people invited into a workspace (read here for `memberCount` and
-- for the workspaces a member sees; inviting and accepting belong to the sharing endpoints).
ALTER TABLE workspaces ADD COLUMN icon_url TEXT;
CREATE TABLE workspace_members (
  workspace_id TEXT NOT NULL REFERENCES workspaces (id) ON DELETE CASCADE,
  email TEXT NOT NULL,
  user_id TEXT REFERENCES users (id) ON DELETE CASCADE,
  accepted INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, email)
);
CREATE INDEX workspace_members_user ON workspace_members (user_id);
