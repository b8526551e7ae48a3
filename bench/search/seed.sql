-- An account's load for the search benchmark: 10,000 tasks (half with a description, a third with
-- labels, a tenth completed) in 20 lists, and 2,000 Markdown notes, with words drawn from a
-- vocabulary of 234 so that typed prefixes find hundreds to thousands of things. run.sh runs it
-- after a temporary table `params (owner, inbox, tag)`: the account's id, its Inbox list and
-- a prefix for the ids made here.
CREATE TEMP TABLE words (n INTEGER PRIMARY KEY, w TEXT NOT NULL);
INSERT INTO words (n, w) VALUES
  (0, 'meeting'), (1, 'budget'), (2, 'review'), (3, 'groceries'), (4, 'call'), (5, 'email'),
  (6, 'invoice'), (7, 'report'), (8, 'plan'), (9, 'offsite'), (10, 'dentist'), (11, 'car'),
  (12, 'insurance'), (13, 'taxes'), (14, 'renew'), (15, 'passport'), (16, 'birthday'),
  (17, 'gift'), (18, 'mom'), (19, 'dad'), (20, 'team'), (21, 'project'), (22, 'launch'),
  (23, 'draft'), (24, 'proposal'), (25, 'client'), (26, 'contract'), (27, 'sign'), (28, 'book'),
  (29, 'flight'), (30, 'hotel'), (31, 'trip'), (32, 'paris'), (33, 'café'), (34, 'coffee'),
  (35, 'beans'), (36, 'order'), (37, 'office'), (38, 'chairs'), (39, 'desk'), (40, 'printer'),
  (41, 'ink'), (42, 'update'), (43, 'website'), (44, 'blog'), (45, 'post'), (46, 'write'),
  (47, 'article'), (48, 'edit'), (49, 'photos'), (50, 'album'), (51, 'backup'), (52, 'laptop'),
  (53, 'phone'), (54, 'repair'), (55, 'screen'), (56, 'garden'), (57, 'tomatoes'), (58, 'water'),
  (59, 'plants'), (60, 'clean'), (61, 'kitchen'), (62, 'fridge'), (63, 'laundry'), (64, 'iron'),
  (65, 'shirts'), (66, 'school'), (67, 'pickup'), (68, 'kids'), (69, 'homework'), (70, 'math'),
  (71, 'science'), (72, 'fair'), (73, 'volunteer'), (74, 'library'), (75, 'return'), (76, 'books'),
  (77, 'read'), (78, 'chapter'), (79, 'novel'), (80, 'podcast'), (81, 'record'), (82, 'episode'),
  (83, 'guest'), (84, 'interview'), (85, 'prepare'), (86, 'questions'), (87, 'slides'),
  (88, 'deck'), (89, 'quarterly'), (90, 'goals'), (91, 'okr'), (92, 'metrics'), (93, 'dashboard'),
  (94, 'analytics'), (95, 'revenue'), (96, 'forecast'), (97, 'hiring'), (98, 'candidate'),
  (99, 'onboarding'), (100, 'training'), (101, 'workshop'), (102, 'conference'), (103, 'talk'),
  (104, 'submit'), (105, 'abstract'), (106, 'travel'), (107, 'expenses'), (108, 'receipts'),
  (109, 'reimburse'), (110, 'bank'), (111, 'transfer'), (112, 'savings'), (113, 'mortgage'),
  (114, 'rent'), (115, 'landlord'), (116, 'lease'), (117, 'move'), (118, 'boxes'), (119, 'pack'),
  (120, 'label'), (121, 'storage'), (122, 'donate'), (123, 'clothes'), (124, 'shoes'),
  (125, 'gym'), (126, 'run'), (127, 'marathon'), (128, 'stretch'), (129, 'yoga'), (130, 'doctor'),
  (131, 'appointment'), (132, 'pharmacy'), (133, 'vitamins'), (134, 'dinner'), (135, 'recipe'),
  (136, 'pasta'), (137, 'bread'), (138, 'bake'), (139, 'cake'), (140, 'party'), (141, 'invite'),
  (142, 'friends'), (143, 'wedding'), (144, 'speech'), (145, 'music'), (146, 'playlist'),
  (147, 'guitar'), (148, 'practice'), (149, 'lesson'), (150, 'spanish'), (151, 'vocabulary'),
  (152, 'exam'), (153, 'study'), (154, 'notes'), (155, 'summary'), (156, 'research'),
  (157, 'paper'), (158, 'citations'), (159, 'deadline'), (160, 'schedule'), (161, 'calendar'),
  (162, 'sync'), (163, 'standup'), (164, 'retro'), (165, 'sprint'), (166, 'backlog'),
  (167, 'ticket'), (168, 'bug'), (169, 'fix'), (170, 'deploy'), (171, 'release'), (172, 'server'),
  (173, 'database'), (174, 'migration'), (175, 'index'), (176, 'search'), (177, 'query'),
  (178, 'cache'), (179, 'latency'), (180, 'benchmark'), (181, 'test'), (182, 'coverage'),
  (183, 'refactor'), (184, 'design'), (185, 'mockup'), (186, 'feedback'), (187, 'survey'),
  (188, 'user'), (189, 'customer'), (190, 'support'), (191, 'refund'), (192, 'shipping'),
  (193, 'package'), (194, 'delivery'), (195, 'address'), (196, 'warehouse'), (197, 'inventory'),
  (198, 'supplier'), (199, 'quote'), (200, 'negotiate'), (201, 'price'), (202, 'discount'),
  (203, 'newsletter'), (204, 'campaign'), (205, 'social'), (206, 'media'), (207, 'video'),
  (208, 'script'), (209, 'film'), (210, 'crème'), (211, 'brûlée'), (212, 'naïve'), (213, 'résumé'),
  (214, 'zoë'), (215, 'señor'), (216, 'jalapeño'), (217, 'über'), (218, 'smörgåsbord'),
  (219, 'façade'), (220, 'déjà'), (221, 'piñata'), (222, 'fiancée'), (223, 'mañana'),
  (224, 'garage'), (225, 'bike'), (226, 'tires'), (227, 'oil'), (228, 'change'), (229, 'window'),
  (230, 'roof'), (231, 'gutter'), (232, 'paint'), (233, 'fence');

-- 19 more lists beside the Inbox.
WITH RECURSIVE c(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM c WHERE k < 19)
INSERT INTO lists (id, owner_id, workspace_id, parent_id, name, kind, position, archived,
                   created_at, updated_at)
SELECT p.tag || '-list-' || c.k, p.owner, l.workspace_id, NULL,
       upper(substr(w.w, 1, 1)) || substr(w.w, 2) || ' ' || c.k, 'list', c.k, 0,
       '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z'
FROM c, params p JOIN lists l ON l.id = p.inbox JOIN words w ON w.n = (c.k * 11) % 234;

WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 9999)
INSERT INTO tasks (id, owner_id, list_id, title, description, position, context_tags,
                   completed_at, created_at, updated_at)
SELECT p.tag || '-task-' || i, p.owner,
       CASE WHEN i % 20 = 0 THEN p.inbox ELSE p.tag || '-list-' || (i % 20) END,
       (SELECT w FROM words WHERE n = (i * 7) % 234) || ' ' ||
         (SELECT w FROM words WHERE n = (i * 13 + 3) % 234) || ' ' ||
         (SELECT w FROM words WHERE n = (i * 29 + 11) % 234) ||
         CASE WHEN i % 3 = 0 THEN ' ' || (SELECT w FROM words WHERE n = (i * 31 + 17) % 234)
              ELSE '' END,
       CASE WHEN i % 2 = 0 THEN
         'Remember to ' || (SELECT w FROM words WHERE n = (i * 17 + 5) % 234) || ' the ' ||
         (SELECT w FROM words WHERE n = (i * 19 + 7) % 234) || ' before the ' ||
         (SELECT w FROM words WHERE n = (i * 23 + 13) % 234) || ', and ask about ' ||
         (SELECT w FROM words WHERE n = (i * 37 + 19) % 234) || ' and ' ||
         (SELECT w FROM words WHERE n = (i * 41 + 23) % 234) || '.'
       ELSE '' END,
       i,
       CASE i % 3 WHEN 0 THEN json_array((SELECT w FROM words WHERE n = (i * 43) % 40))
                  ELSE '[]' END,
       CASE WHEN i % 10 = 9 THEN '2026-02-01T10:00:00.000Z' END,
       '2026-01-01T00:00:00.000Z',
       strftime('%Y-%m-%dT%H:%M:%S.000Z', '2026-01-01', '+' || i || ' minutes')
FROM c, params p;

WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 1999),
body(i, text) AS (
  SELECT i, '# ' || (SELECT w FROM words WHERE n = (i * 3) % 234) || char(10) || char(10) ||
    (SELECT group_concat(w, ' ') FROM (SELECT w FROM words
       WHERE n IN ((i * 5) % 234, (i * 7 + 1) % 234, (i * 11 + 2) % 234, (i * 13 + 3) % 234,
                   (i * 17 + 4) % 234, (i * 19 + 5) % 234, (i * 23 + 6) % 234,
                   (i * 29 + 7) % 234))) || '. ' || char(10) || char(10) ||
    '- ' || (SELECT group_concat(w, ' ') FROM (SELECT w FROM words
       WHERE n IN ((i * 31 + 8) % 234, (i * 37 + 9) % 234, (i * 41 + 10) % 234,
                   (i * 43 + 11) % 234, (i * 47 + 12) % 234))) || char(10) ||
    '- **' || (SELECT w FROM words WHERE n = (i * 53 + 13) % 234) || '** ' ||
    (SELECT group_concat(w, ' ') FROM (SELECT w FROM words
       WHERE n IN ((i * 59 + 14) % 234, (i * 61 + 15) % 234, (i * 67 + 16) % 234,
                   (i * 71 + 17) % 234, (i * 73 + 18) % 234, (i * 79 + 19) % 234))) || '.'
  FROM c)
INSERT INTO notes (id, owner_id, title, title_key, content, excerpt, folder, context_tags,
                   created_at, updated_at)
SELECT p.tag || '-note-' || b.i, p.owner,
       (SELECT w FROM words WHERE n = (b.i * 3) % 234) || ' ' ||
         (SELECT w FROM words WHERE n = (b.i * 83 + 1) % 234) || ' ' || b.i,
       lower((SELECT w FROM words WHERE n = (b.i * 3) % 234)) || ' ' ||
         (SELECT w FROM words WHERE n = (b.i * 83 + 1) % 234) || ' ' || b.i,
       b.text, substr(b.text, 1, 200), CASE WHEN b.i % 4 = 0 THEN 'Work' ELSE '' END, '[]',
       '2026-01-01T00:00:00.000Z',
       strftime('%Y-%m-%dT%H:%M:%S.000Z', '2026-01-01', '+' || b.i || ' minutes')
FROM body b, params p;

-- The labels' own table, as the service writes it beside each task.
INSERT INTO task_labels (task_id, owner_id, label, label_key)
SELECT t.id, t.owner_id, j.value, lower(j.value)
FROM tasks t, json_each(t.context_tags) j, params p
WHERE t.owner_id = p.owner AND t.id LIKE p.tag || '-task-%';
