-- PostgreSQL's INTEGER is 32-bit: attachment sizes become BIGINT, as SQLite's INTEGER already is.
ALTER TABLE task_attachments ALTER COLUMN size_bytes TYPE BIGINT;
