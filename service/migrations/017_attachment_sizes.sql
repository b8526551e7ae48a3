-- Attachment sizes hold any file size. SQLite's INTEGER is 64-bit already, so there is nothing to
-- do here; PostgreSQL's INTEGER is 32-bit (2 GiB at most), and its variant of this migration
-- (migrations/postgres/017_attachment_sizes.sql) widens the column.
SELECT 1;
