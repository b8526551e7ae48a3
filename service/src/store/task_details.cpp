/*
 * Holds the SQL for what surrounds a task: extra lists, dependencies, linked notes, wikilinks,
 * comments and history. Most reads add conditions and an order to a select text, put their values
 * in through Query, and decode the rows with the same record description that produced the
 * columns. Writes either insert a described row or run a short SOCI statement. Functions that take
 * no owner id match on the task and row ids alone.
 */
#include "store/task_details.hpp"

#include "records/descriptions.hpp"
#include "store/query.hpp"
#include "store/record_rows.hpp"
#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// "SELECT <LinkRef columns> FROM tasks t" and the like, built once per record.
const std::string& select_link_refs() {
  // The text fixes the alias t, which the conditions, joins and orders appended by callers rely
  // on.
  static const std::string text =
      "SELECT " + select_list(records::link_ref_description(), "t") + " FROM tasks t";
  return text;
}

const std::string& select_memberships() {
  // The inner join returns a membership only if its list row exists.
  static const std::string text = "SELECT " + select_list(records::membership_description(), "m") +
                                  " FROM task_list_memberships m JOIN lists l ON l.id = m.list_id";
  return text;
}

const std::string& select_comments() {
  // The left join keeps a comment whose author has no users row; an inner join would drop it.
  static const std::string text = "SELECT " + select_list(records::comment_description(), "c") +
                                  " FROM task_comments c LEFT JOIN users u ON u.id = c.author_id";
  return text;
}

const std::string& select_activity() {
  // As with comments, an entry without a matching users row for its actor is still returned.
  static const std::string text = "SELECT " + select_list(records::activity_description(), "a") +
                                  " FROM task_activity a LEFT JOIN users u ON u.id = a.actor_id";
  return text;
}

std::vector<TaskLinkRef> link_refs(soci::session& sql, Query& q) {
  return read_rows(sql, records::link_ref_description(), q);
}

// Reads the single integer a query returns, so it also serves next_activity_ordinal. The result
// column must not be NULL, since no indicator is bound to receive one.
long long count_of(soci::session& sql, Query& q) {
  long long n = 0;
  soci::statement st(sql);
  st.exchange(soci::into(n));
  run(st, q);
  return n;
}

}  // namespace

// Builds a LIKE pattern that finds the text anywhere, taking its wildcards literally: 50%_a
// becomes %50\%\_a%. It works only in a query that also says ESCAPE '\'. An empty text gives %%,
// which matches every non-NULL string.
std::string contains_pattern(const std::string& text) {
  std::string out = "%";
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

// --- Lists a task is posted in ---------------------------------------------------------------

std::vector<MembershipRow> extra_memberships(soci::session& sql, const std::string& owner_id,
                                             const std::string& task_id) {
  Query q;
  q << select_memberships() << " WHERE m.task_id = " << q.text(task_id)
    << " AND m.owner_id = " << q.text(owner_id) << " ORDER BY m.position, m.created_at, m.list_id";
  return read_rows(sql, records::membership_description(), q);
}

void insert_membership(soci::session& sql, const MembershipRow& row) {
  insert_row(sql, records::membership_description(), "task_list_memberships", row);
}

void set_membership_status(soci::session& sql, const std::string& task_id,
                           const std::string& list_id,
                           const std::optional<std::string>& status_id) {
  // soci::use binds by reference, so this object has to live until the statement has run. Without
  // a status id the column is set to NULL.
  NullableParam status(status_id);
  sql << "UPDATE task_list_memberships SET status_id = :s WHERE task_id = :t AND list_id = :l",
      soci::use(status.value, status.ind), soci::use(task_id), soci::use(list_id);
}

void delete_membership(soci::session& sql, const std::string& task_id, const std::string& list_id) {
  sql << "DELETE FROM task_list_memberships WHERE task_id = :t AND list_id = :l",
      soci::use(task_id), soci::use(list_id);
}

// --- What a task waits on ----------------------------------------------------------------------

std::vector<TaskLinkRef> dependencies_of(soci::session& sql, const std::string& owner_id,
                                         const std::string& task_id) {
  Query q;
  // A task_dependencies row means that task_id waits on depends_on_id. Joining tasks on
  // depends_on_id while filtering on task_id yields the tasks being waited on.
  q << select_link_refs() << " JOIN task_dependencies d ON d.depends_on_id = t.id"
    << " WHERE d.task_id = " << q.text(task_id) << " AND d.owner_id = " << q.text(owner_id)
    << " ORDER BY d.created_at, t.id";
  return link_refs(sql, q);
}

std::vector<TaskLinkRef> dependents_of(soci::session& sql, const std::string& owner_id,
                                       const std::string& task_id) {
  Query q;
  // The mirror of dependencies_of: the join and the filter swap columns, which yields the tasks
  // that wait on this one.
  q << select_link_refs() << " JOIN task_dependencies d ON d.task_id = t.id"
    << " WHERE d.depends_on_id = " << q.text(task_id) << " AND d.owner_id = " << q.text(owner_id)
    << " ORDER BY d.created_at, t.id";
  return link_refs(sql, q);
}

bool waits_on(soci::session& sql, const std::string& owner_id, const std::string& from,
              const std::string& to) {
  // UNION (not UNION ALL) keeps each task once, so the walk ends even on a loop.
  Query q;
  // The walk starts with the direct dependencies of `from` and follows each one onward. With A
  // waiting on B and B on C, reach from A holds B and C, so A waits on C but C does not wait on A.
  // `from` itself is in the set only if it lies on a loop. To learn whether making X wait on Y
  // would close a loop, ask whether Y already waits on X.
  q << "WITH RECURSIVE reach(id) AS (SELECT depends_on_id FROM task_dependencies WHERE task_id = "
    << q.text(from) << " AND owner_id = " << q.text(owner_id)
    << " UNION SELECT d.depends_on_id FROM task_dependencies d JOIN reach ON d.task_id = reach.id)"
    << " SELECT COUNT(*) FROM reach WHERE id = " << q.text(to);
  return count_of(sql, q) > 0;
}

void insert_dependency(soci::session& sql, const std::string& owner_id, const std::string& task_id,
                       const std::string& depends_on_id, const std::string& now) {
  // Adding an existing pair changes nothing, so the first created_at stays. The conflict clause
  // needs a unique key on exactly these two columns.
  sql << "INSERT INTO task_dependencies (task_id, depends_on_id, owner_id, created_at)"
         " VALUES (:t, :d, :o, :c) ON CONFLICT (task_id, depends_on_id) DO NOTHING",
      soci::use(task_id), soci::use(depends_on_id), soci::use(owner_id), soci::use(now);
}

bool delete_dependency(soci::session& sql, const std::string& task_id,
                       const std::string& depends_on_id) {
  // A prepared statement is used, rather than a one-off, because the affected row count is read
  // from it afterwards: 1 or more means the dependency existed.
  soci::statement st =
      (sql.prepare << "DELETE FROM task_dependencies WHERE task_id = :t AND depends_on_id = :d",
       soci::use(task_id), soci::use(depends_on_id));
  st.execute(true);
  return st.get_affected_rows() > 0;
}

// --- Linked notes ------------------------------------------------------------------------------

std::vector<NoteRef> linked_notes(soci::session& sql, const std::string& owner_id,
                                  const std::string& task_id) {
  Query q;
  // Notes come in the order they were linked, not by their own dates; the id settles ties.
  q << "SELECT " << select_list(records::linked_note_description(), "n")
    << " FROM notes n JOIN task_note_links k ON k.note_id = n.id WHERE k.task_id = "
    << q.text(task_id) << " AND k.owner_id = " << q.text(owner_id)
    << " ORDER BY k.created_at, n.id";
  return read_rows(sql, records::linked_note_description(), q);
}

std::vector<NoteRef> notes_to_link(soci::session& sql, const std::string& owner_id,
                                   const std::string& task_id, const std::string& text,
                                   std::size_t limit) {
  Query q;
  // Candidates are the owner's unarchived notes that are not yet linked to this task.
  q << "SELECT " << select_list(records::linked_note_description(), "n")
    << " FROM notes n WHERE n.owner_id = " << q.text(owner_id) << " AND n.is_archived = 0"
    << " AND NOT EXISTS (SELECT 1 FROM task_note_links k WHERE k.note_id = n.id AND k.task_id = "
    << q.text(task_id) << ")";
  // Without a search text there is no filter, and the most recently updated notes are offered up
  // to the limit.
  if (!text.empty()) {
    const auto pattern = contains_pattern(text);
    // LOWER on both sides ignores case even on databases whose LIKE respects it. The ESCAPE
    // clauses give contains_pattern's backslashes their meaning.
    q << " AND (LOWER(n.title) LIKE LOWER(" << q.text(pattern)
      << ") ESCAPE '\\' OR LOWER(n.content) LIKE LOWER(" << q.text(pattern) << ") ESCAPE '\\')";
  }
  q << " ORDER BY n.updated_at DESC, n.id LIMIT " << q.integer(static_cast<long long>(limit));
  return read_rows(sql, records::linked_note_description(), q);
}

bool insert_note_link(soci::session& sql, const std::string& owner_id, const std::string& task_id,
                      const std::string& note_id, const std::string& now) {
  // A repeated link hits the conflict clause and affects no rows, so the result is true only when
  // the link is new.
  soci::statement st =
      (sql.prepare << "INSERT INTO task_note_links (task_id, note_id, owner_id, created_at)"
                      " VALUES (:t, :n, :o, :c) ON CONFLICT (task_id, note_id) DO NOTHING",
       soci::use(task_id), soci::use(note_id), soci::use(owner_id), soci::use(now));
  st.execute(true);
  return st.get_affected_rows() > 0;
}

bool delete_note_link(soci::session& sql, const std::string& task_id, const std::string& note_id) {
  // False here means that there was no such link to remove.
  soci::statement st =
      (sql.prepare << "DELETE FROM task_note_links WHERE task_id = :t AND note_id = :n",
       soci::use(task_id), soci::use(note_id));
  st.execute(true);
  return st.get_affected_rows() > 0;
}

// --- Wikilinks ---------------------------------------------------------------------------------

void replace_task_links(soci::session& sql, const std::string& owner_id, const std::string& task_id,
                        const std::vector<TaskLinkRow>& links) {
  // The old links go first, so the new ones can reuse positions from 0, and an empty vector simply
  // clears the task's links. The delete and the inserts are separate statements and take effect
  // together only inside a transaction of the caller's.
  sql << "DELETE FROM task_links WHERE task_id = :t", soci::use(task_id);
  int position = 0;
  for (const auto& link : links) {
    // A link without a target is stored with a NULL target_id; tasks_linking_to matches such links
    // by label.
    NullableParam target(link.target_id);
    sql << "INSERT INTO task_links (task_id, position, owner_id, label, target_id)"
           " VALUES (:t, :p, :o, :l, :g)",
        soci::use(task_id), soci::use(position), soci::use(owner_id), soci::use(link.label),
        soci::use(target.value, target.ind);
    ++position;
  }
}

std::vector<TaskLinkRow> task_links_of(soci::session& sql, const std::string& task_id) {
  std::vector<TaskLinkRow> out;
  std::string label, target;
  // Each fetch rewrites the indicator. It has to be checked before target is used, because a NULL
  // column carries no value for it.
  soci::indicator target_ind = soci::i_null;
  soci::statement st = (sql.prepare << "SELECT label, target_id FROM task_links WHERE task_id = :t"
                                       " ORDER BY position",
                        soci::into(label), soci::into(target, target_ind), soci::use(task_id));
  // This execute only starts the query, so the first row arrives with the first fetch;
  // execute(true) would load it at once, and the loop below would then skip it.
  st.execute();
  while (st.fetch()) {
    out.push_back({label, target_ind == soci::i_ok ? std::optional(target) : std::nullopt});
  }
  return out;
}

std::vector<std::string> existing_task_ids(soci::session& sql, const std::string& owner_id,
                                           const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  // An empty IN list is not valid in standard SQL, so the query is not built for one.
  if (ids.empty()) return out;
  Query q;
  q << "SELECT id FROM tasks WHERE owner_id = " << q.text(owner_id) << " AND id IN "
    << q.in_list(ids);
  std::string id;
  soci::statement st(sql);
  st.exchange(soci::into(id));
  // A true result means the first row is already in id, hence the do-while: fetching first would
  // lose that row. The ids come back in no set order, and those that are unknown or belong to
  // another owner are absent.
  if (run(st, q)) {
    do {
      out.push_back(id);
    } while (st.fetch());
  }
  return out;
}

std::optional<TaskLinkRef> task_link_ref(soci::session& sql, const std::string& owner_id,
                                         const std::string& id) {
  Query q;
  q << select_link_refs() << " WHERE t.id = " << q.text(id)
    << " AND t.owner_id = " << q.text(owner_id);
  // A task of another owner gives the same nullopt as an id that does not exist.
  auto rows = link_refs(sql, q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

std::vector<TaskLinkRef> tasks_titled(soci::session& sql, const std::string& owner_id,
                                      const std::string& title) {
  Query q;
  // The whole title must match, ignoring case. Several tasks can share a title, and the oldest
  // comes first.
  q << select_link_refs() << " WHERE t.owner_id = " << q.text(owner_id)
    << " AND LOWER(t.title) = LOWER(" << q.text(title) << ") ORDER BY t.created_at, t.id";
  return link_refs(sql, q);
}

std::vector<TaskLinkRef> tasks_linking_to(soci::session& sql, const std::string& owner_id,
                                          const std::string& task_id, const std::string& title) {
  Query q;
  // A link counts if it points at this task, or if it has no target and its label equals the title
  // ignoring case: an unresolved link labelled Plan counts for a task titled plan. A link resolved
  // to some other task does not count, whatever its label. The IN subquery lists a task once even
  // if it holds several such links.
  q << select_link_refs() << " WHERE t.owner_id = " << q.text(owner_id) << " AND t.id <> "
    << q.text(task_id)
    << " AND t.id IN (SELECT l.task_id FROM task_links l WHERE l.owner_id = " << q.text(owner_id)
    << " AND (l.target_id = " << q.text(task_id)
    << " OR (l.target_id IS NULL AND LOWER(l.label) = LOWER(" << q.text(title) << "))))"
    << " ORDER BY t.created_at, t.id";
  return link_refs(sql, q);
}

std::vector<TaskLinkRef> tasks_matching_title(soci::session& sql, const std::string& owner_id,
                                              const std::string& text,
                                              const std::optional<std::string>& exclude_id,
                                              std::size_t limit) {
  Query q;
  q << select_link_refs() << " WHERE t.owner_id = " << q.text(owner_id);
  if (exclude_id) q << " AND t.id <> " << q.text(*exclude_id);
  // With nothing typed there is no match to rank, so recency alone decides the order.
  if (text.empty()) {
    q << " ORDER BY t.updated_at DESC, t.id";
  } else {
    // The text is escaped again here because contains_pattern puts a % in front, which would make
    // a prefix test match anywhere.
    std::string prefix;
    for (const char c : text) {
      if (c == '%' || c == '_' || c == '\\') prefix += '\\';
      prefix += c;
    }
    // Titles that start with the text rank before those that merely contain it; within each group,
    // open tasks precede completed ones, then the latest update wins. For "ma", Mail comes before
    // Email even if Email was updated later.
    q << " AND LOWER(t.title) LIKE LOWER(" << q.text(contains_pattern(text)) << ") ESCAPE '\\'"
      << " ORDER BY CASE WHEN LOWER(t.title) LIKE LOWER(" << q.text(prefix + "%")
      << ") ESCAPE '\\' THEN 0 ELSE 1 END,"
         " CASE WHEN t.completed_at IS NULL THEN 0 ELSE 1 END, t.updated_at DESC, t.id";
  }
  q << " LIMIT " << q.integer(static_cast<long long>(limit));
  return link_refs(sql, q);
}

// --- Comments ----------------------------------------------------------------------------------

std::vector<CommentRow> comments_of_task(soci::session& sql, const std::string& owner_id,
                                         const std::string& task_id) {
  Query q;
  // Oldest first, with the id settling comments created at the same time.
  q << select_comments() << " WHERE c.task_id = " << q.text(task_id)
    << " AND c.owner_id = " << q.text(owner_id) << " ORDER BY c.created_at, c.id";
  return read_rows(sql, records::comment_description(), q);
}

std::optional<CommentRow> find_comment(soci::session& sql, const std::string& task_id,
                                       const std::string& id) {
  Query q;
  // The id must belong to this task; a comment on another task is not found.
  q << select_comments() << " WHERE c.task_id = " << q.text(task_id)
    << " AND c.id = " << q.text(id);
  auto rows = read_rows(sql, records::comment_description(), q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

long long comment_count(soci::session& sql, const std::string& task_id) {
  Query q;
  // Replies are rows of the same table, so they are counted too.
  q << "SELECT COUNT(*) FROM task_comments WHERE task_id = " << q.text(task_id);
  return count_of(sql, q);
}

void insert_comment(soci::session& sql, const CommentRow& row) {
  insert_row(sql, records::comment_description(), "task_comments", row);
}

void delete_comment(soci::session& sql, const std::string& task_id, const std::string& id) {
  // Replies go by their parent's ON DELETE CASCADE.
  sql << "DELETE FROM task_comments WHERE task_id = :t AND id = :id", soci::use(task_id),
      soci::use(id);
}

// --- History -----------------------------------------------------------------------------------

long long next_activity_ordinal(soci::session& sql, const std::string& task_id) {
  Query q;
  // MAX over no rows is NULL, and so is NULL + 1, which COALESCE turns into 0 for the first entry.
  // After ordinals 0, 1 and 2 the result is 3. The number is only read here, not reserved: it
  // stays the next one until another entry is inserted.
  q << "SELECT COALESCE(MAX(ordinal) + 1, 0) FROM task_activity WHERE task_id = "
    << q.text(task_id);
  return count_of(sql, q);
}

void insert_activity(soci::session& sql, const ActivityRow& row) {
  insert_row(sql, records::activity_description(), "task_activity", row);
}

std::vector<ActivityRow> activity_of_task(soci::session& sql, const std::string& owner_id,
                                          const std::string& task_id, std::size_t limit) {
  Query q;
  // Descending order makes the limit keep the newest entries and cut the oldest; they are returned
  // newest first.
  q << select_activity() << " WHERE a.task_id = " << q.text(task_id)
    << " AND a.owner_id = " << q.text(owner_id) << " ORDER BY a.ordinal DESC LIMIT "
    << q.integer(static_cast<long long>(limit));
  return read_rows(sql, records::activity_description(), q);
}

}  // namespace tuvo::store
