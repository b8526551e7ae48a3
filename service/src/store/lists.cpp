/*
 * Moves rows between the lists table and ListRow. Both list readers go through read(), which adds
 * the caller's WHERE text to a fixed column list, fetches into RowBuffers and copies out one
 * ListRow per row. Writers convert the other way: optionals become a value with an indicator, and
 * booleans become integers. No function here opens a transaction, so a caller that needs several
 * changes to hold together must supply one.
 */
#include "store/lists.hpp"

#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// Results are matched by position, so this order must equal the order in RowBuffers::bind(). A new
// column has to be added in both places and in take(). The text ends without a space, so the WHERE
// text must begin with one.
constexpr const char* kColumns =
    "SELECT id, owner_id, workspace_id, parent_id, name, kind, position, archived, created_at,"
    " updated_at, color, icon, is_project, project_status, outcome, goal_id,"
    " move_completed_to_status, notify_task_added, notify_task_completed, default_view"
    " FROM lists";

// Landing place for one fetched row. SOCI keeps the addresses of these fields, so the object must
// not move while the statement is in use.
struct RowBuffers {
  std::string id, owner_id, name, kind, created_at, updated_at, project_status, outcome;
  NullableText workspace_id, parent_id, color, icon, goal_id, default_view;
  double position = 0;
  int archived = 0, is_project = 0, move_completed = 0, notify_added = 0, notify_completed = 0;

  // Columns that may be NULL are bound with an indicator; for the others a NULL would make SOCI
  // throw during the fetch.
  void bind(soci::statement& st) {
    using soci::into;
    st.exchange(into(id));
    st.exchange(into(owner_id));
    st.exchange(into(workspace_id.value, workspace_id.ind));
    st.exchange(into(parent_id.value, parent_id.ind));
    st.exchange(into(name));
    st.exchange(into(kind));
    st.exchange(into(position));
    st.exchange(into(archived));
    st.exchange(into(created_at));
    st.exchange(into(updated_at));
    st.exchange(into(color.value, color.ind));
    st.exchange(into(icon.value, icon.ind));
    st.exchange(into(is_project));
    st.exchange(into(project_status));
    st.exchange(into(outcome));
    st.exchange(into(goal_id.value, goal_id.ind));
    st.exchange(into(move_completed));
    st.exchange(into(notify_added));
    st.exchange(into(notify_completed));
    st.exchange(into(default_view.value, default_view.ind));
  }

  // Copies the buffers rather than moving them, since the next fetch writes into the same fields.
  ListRow take() const {
    ListRow r;
    r.id = id;
    r.owner_id = owner_id;
    r.workspace_id = workspace_id.get();
    r.parent_id = parent_id.get();
    r.name = name;
    // Only the exact text "folder" makes a folder; other kinds read as a list.
    r.is_folder = kind == "folder";
    r.position = position;
    r.archived = archived != 0;
    r.created_at = created_at;
    r.updated_at = updated_at;
    r.color = color.get();
    r.icon = icon.get();
    r.is_project = is_project != 0;
    r.project_status = project_status;
    r.outcome = outcome;
    r.goal_id = goal_id.get();
    r.move_completed_to_status = move_completed != 0;
    r.notify_task_added = notify_added != 0;
    r.notify_task_completed = notify_completed != 0;
    r.default_view = default_view.get();
    return r;
  }
};

// Binds by position: `a` fills the first placeholder and `b` the second, whatever their names.
// Pass null for `b` when the WHERE text has one placeholder. That text becomes part of the SQL, so
// values belong in `a` and `b`.
std::vector<ListRow> read(soci::session& sql, const std::string& where, const std::string& a,
                          const std::string* b) {
  std::vector<ListRow> out;
  // Declared before the statement, so it is destroyed after it and the bound addresses stay valid.
  RowBuffers buffers;
  soci::statement st(sql);
  buffers.bind(st);
  st.exchange(soci::use(a));
  if (b != nullptr) st.exchange(soci::use(*b));
  st.alloc();
  // The statement is built by hand in SOCI's order: exchange, alloc, prepare, define_and_bind,
  // execute.
  st.prepare(std::string(kColumns) + where);
  st.define_and_bind();
  // execute(true) already fetches the first row, hence the do-while; calling fetch() first would
  // lose that row.
  if (st.execute(true)) {
    do {
      out.push_back(buffers.take());
    } while (st.fetch());
  }
  return out;
}

}  // namespace

std::vector<ListRow> lists_of_owner(soci::session& sql, const std::string& owner_id) {
  // Lists with equal positions fall back to creation time and then id, so the order is stable.
  return read(sql, " WHERE owner_id = :o ORDER BY position, created_at, id", owner_id, nullptr);
}

// A list of another owner gives nullopt, just like an unknown id.
std::optional<ListRow> find_list(soci::session& sql, const std::string& owner_id,
                                 const std::string& id) {
  auto rows = read(sql, " WHERE id = :id AND owner_id = :o", id, &owner_id);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void insert_list(soci::session& sql, const ListRow& r) {
  // SOCI binds by reference, so converted values are kept in named locals until the statement has
  // run. The indicator lets an absent optional be stored as NULL.
  NullableParam workspace{r.workspace_id}, parent{r.parent_id}, color{r.color}, icon{r.icon},
      goal{r.goal_id}, view{r.default_view};
  const std::string kind = r.is_folder ? "folder" : "list";
  const int archived = r.archived, project = r.is_project, move = r.move_completed_to_status,
            added = r.notify_task_added, completed = r.notify_task_completed;
  sql << "INSERT INTO lists (id, owner_id, workspace_id, parent_id, name, kind, position,"
         " archived, created_at, updated_at, color, icon, is_project, project_status, outcome,"
         " goal_id, move_completed_to_status, notify_task_added, notify_task_completed,"
         " default_view) VALUES (:id, :owner, :ws, :parent, :name, :kind, :position, :archived,"
         " :created, :updated, :color, :icon, :project, :pstatus, :outcome, :goal, :move,"
         " :added, :completed, :view)",
      soci::use(r.id), soci::use(r.owner_id), soci::use(workspace.value, workspace.ind),
      soci::use(parent.value, parent.ind), soci::use(r.name), soci::use(kind),
      soci::use(r.position), soci::use(archived), soci::use(r.created_at), soci::use(r.updated_at),
      soci::use(color.value, color.ind), soci::use(icon.value, icon.ind), soci::use(project),
      soci::use(r.project_status), soci::use(r.outcome), soci::use(goal.value, goal.ind),
      soci::use(move), soci::use(added), soci::use(completed), soci::use(view.value, view.ind);
}

// Ignores the row's workspace, parent, position, kind and creation time; set_list_place() and
// set_list_workspace() handle the first three. The other columns are all overwritten, so start
// from a loaded row: one without a color clears the stored color. When id and owner match no row,
// nothing changes and nothing is reported.
void update_list(soci::session& sql, const ListRow& r) {
  NullableParam color{r.color}, icon{r.icon}, goal{r.goal_id}, view{r.default_view};
  const int archived = r.archived, project = r.is_project, move = r.move_completed_to_status,
            added = r.notify_task_added, completed = r.notify_task_completed;
  sql << "UPDATE lists SET name = :name, archived = :archived, updated_at = :updated,"
         " color = :color, icon = :icon, is_project = :project, project_status = :pstatus,"
         " outcome = :outcome, goal_id = :goal, move_completed_to_status = :move,"
         " notify_task_added = :added, notify_task_completed = :completed, default_view = :view"
         " WHERE id = :id AND owner_id = :owner",
      soci::use(r.name), soci::use(archived), soci::use(r.updated_at),
      soci::use(color.value, color.ind), soci::use(icon.value, icon.ind), soci::use(project),
      soci::use(r.project_status), soci::use(r.outcome), soci::use(goal.value, goal.ind),
      soci::use(move), soci::use(added), soci::use(completed), soci::use(view.value, view.ind),
      soci::use(r.id), soci::use(r.owner_id);
}

// Writes parent and position in one statement, so the list is never under a new parent with its
// old position. It matches on id alone, so the caller must have settled ownership first, for
// instance through find_list().
void set_list_place(soci::session& sql, const std::string& id,
                    const std::optional<std::string>& parent_id, double position,
                    const std::string& now) {
  NullableParam parent{parent_id};
  sql << "UPDATE lists SET parent_id = :parent, position = :position, updated_at = :now"
         " WHERE id = :id",
      soci::use(parent.value, parent.ind), soci::use(position), soci::use(now), soci::use(id);
}

// An absent workspace_id clears the column. Only this row changes; nested lists keep their own
// workspace.
void set_list_workspace(soci::session& sql, const std::string& id,
                        const std::optional<std::string>& workspace_id, const std::string& now) {
  NullableParam workspace{workspace_id};
  sql << "UPDATE lists SET workspace_id = :ws, updated_at = :now WHERE id = :id",
      soci::use(workspace.value, workspace.ind), soci::use(now), soci::use(id);
}

void delete_list(soci::session& sql, const std::string& owner_id, const std::string& id) {
  // Another owner's list is left alone, and a call that matches nothing passes silently.
  sql << "DELETE FROM lists WHERE id = :id AND owner_id = :o", soci::use(id), soci::use(owner_id);
}

// The database does the counting. A list without open tasks yields no group and so no entry: with
// two open tasks in A and only completed ones in B, the map is {A: 2}. Callers must read a missing
// id as zero. The owner tested is the task's, and tasks outside any list are skipped.
std::map<std::string, int> open_task_counts(soci::session& sql, const std::string& owner_id) {
  std::map<std::string, int> out;
  std::string list;
  int count = 0;
  soci::statement st =
      (sql.prepare << "SELECT list_id, COUNT(*) FROM tasks WHERE owner_id = :o AND"
                      " completed_at IS NULL AND list_id IS NOT NULL GROUP BY list_id",
       soci::into(list), soci::into(count), soci::use(owner_id));
  st.execute();
  while (st.fetch()) out[list] = count;
  return out;
}

}  // namespace tuvo::store
