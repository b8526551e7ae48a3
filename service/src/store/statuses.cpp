/*
 * Reads and writes statuses, which form sets: one for each list, and one with a null list_id for
 * the owner's global statuses. Selects of whole rows share kColumns, RowBuffers and read, while
 * inserts and updates bind nullable fields through NullableParam. Lookups, updates and deletes all
 * filter by owner, so an id held by someone else simply matches nothing.
 */
#include "store/statuses.hpp"

#include "store/query.hpp"
#include "store/sql_values.hpp"

namespace tuvo::store {

namespace {

// Landing place for one fetched row. SOCI writes every fetch into these same members, so the
// object must outlive the statement and take() must copy a row out before the next fetch.
struct RowBuffers {
  std::string id, owner_id, name, created_at, updated_at;
  NullableText list_id, color, canonical_key;
  double position = 0;
  int is_completed = 0;

  // These elements are matched to columns by position, so their order must follow kColumns
  // exactly.
  void bind(soci::statement& st) {
    using soci::into;
    st.exchange(into(id));
    st.exchange(into(owner_id));
    st.exchange(into(list_id.value, list_id.ind));
    st.exchange(into(name));
    st.exchange(into(position));
    st.exchange(into(color.value, color.ind));
    st.exchange(into(is_completed));
    st.exchange(into(canonical_key.value, canonical_key.ind));
    st.exchange(into(created_at));
    st.exchange(into(updated_at));
  }

  StatusRow take() const {
    return StatusRow{id,          owner_id,          list_id.get(),       name,       position,
                     color.get(), is_completed != 0, canonical_key.get(), created_at, updated_at};
  }
};

std::vector<StatusRow> read(soci::session& sql, Query& q) {
  std::vector<StatusRow> out;
  RowBuffers buffers;
  soci::statement st(sql);
  buffers.bind(st);
  // run has already fetched the first row, so the loop takes a row before fetching another;
  // fetching first would drop it.
  if (run(st, q)) {
    do {
      out.push_back(buffers.take());
    } while (st.fetch());
  }
  return out;
}

constexpr const char* kColumns =
    "SELECT id, owner_id, list_id, name, position, color, is_completed, canonical_key,"
    " created_at, updated_at FROM statuses";

}  // namespace

std::vector<StatusRow> statuses_of_owner(soci::session& sql, const std::string& owner_id) {
  Query q;
  // The CASE puts global statuses first on both databases, since SQLite sorts NULL low by default
  // and Postgres sorts it high. Ending with created_at and id keeps equal positions in a stable
  // order.
  q << kColumns << " WHERE owner_id = " << q.text(owner_id)
    << " ORDER BY CASE WHEN list_id IS NULL THEN 0 ELSE 1 END, list_id, position, created_at, id";
  return read(sql, q);
}

std::optional<StatusRow> find_status(soci::session& sql, const std::string& owner_id,
                                     const std::string& id) {
  Query q;
  q << kColumns << " WHERE id = " << q.text(id) << " AND owner_id = " << q.text(owner_id);
  auto rows = read(sql, q);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

void insert_status(soci::session& sql, const StatusRow& r) {
  // These locals hold each value with its null indicator and must live until the statement has
  // run. The flag is likewise bound as an int, the form in which it is read back.
  NullableParam list{r.list_id}, color{r.color}, key{r.canonical_key};
  const int completed = r.is_completed;
  sql << "INSERT INTO statuses (id, owner_id, list_id, name, position, color, is_completed,"
         " canonical_key, created_at, updated_at) VALUES (:id, :owner, :list, :name, :position,"
         " :color, :completed, :key, :created, :updated)",
      soci::use(r.id), soci::use(r.owner_id), soci::use(list.value, list.ind), soci::use(r.name),
      soci::use(r.position), soci::use(color.value, color.ind), soci::use(completed),
      soci::use(key.value, key.ind), soci::use(r.created_at), soci::use(r.updated_at);
}

// list_id and created_at are left out, so an update cannot move a status to another set. If no row
// matches, nothing is reported.
void update_status(soci::session& sql, const StatusRow& r) {
  NullableParam color{r.color}, key{r.canonical_key};
  const int completed = r.is_completed;
  sql << "UPDATE statuses SET name = :name, position = :position, color = :color,"
         " is_completed = :completed, canonical_key = :key, updated_at = :updated"
         " WHERE id = :id AND owner_id = :owner",
      soci::use(r.name), soci::use(r.position), soci::use(color.value, color.ind),
      soci::use(completed), soci::use(key.value, key.ind), soci::use(r.updated_at), soci::use(r.id),
      soci::use(r.owner_id);
}

void delete_status(soci::session& sql, const std::string& owner_id, const std::string& id) {
  sql << "DELETE FROM statuses WHERE id = :id AND owner_id = :o", soci::use(id),
      soci::use(owner_id);
}

// Touches only rows that are currently completed, so the others keep their updated_at. With A and
// B completed, C not, and B kept, only A is changed.
void clear_other_completed(soci::session& sql, const StatusRow& keep, const std::string& now) {
  Query q;
  q << "UPDATE statuses SET is_completed = 0, updated_at = " << q.text(now)
    << " WHERE owner_id = " << q.text(keep.owner_id) << " AND id <> " << q.text(keep.id)
    << " AND is_completed = 1 AND ";
  // In SQL, list_id = NULL is never true, so the global set needs its own IS NULL condition.
  if (keep.list_id) {
    q << "list_id = " << q.text(*keep.list_id);
  } else {
    q << "list_id IS NULL";
  }
  soci::statement st(sql);
  run(st, q);
}

std::optional<double> max_status_position(soci::session& sql, const std::string& owner_id,
                                          const std::optional<std::string>& list_id) {
  Query q;
  q << "SELECT MAX(position) FROM statuses WHERE owner_id = " << q.text(owner_id) << " AND ";
  if (list_id) {
    q << "list_id = " << q.text(*list_id);
  } else {
    q << "list_id IS NULL";
  }
  double max = 0;
  soci::indicator ind = soci::i_null;
  soci::statement st(sql);
  st.exchange(soci::into(max, ind));
  // MAX yields one row even when nothing matches, holding NULL, so the indicator rather than the
  // fetch result tells an empty set from a largest position of 0.
  run(st, q);
  if (ind != soci::i_ok) return std::nullopt;
  return max;
}

}  // namespace tuvo::store
