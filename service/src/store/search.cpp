/*
 * Turns search terms into ranked hits, one statement per requested kind. The string overload
 * parses the query and hands its terms to the other overload, which runs the kinds in turn and
 * appends to one vector. For each kind, the session's backend supplies an inner SELECT that
 * matches and limits, and the outer SELECT adds a kind-specific detail column.
 */
#include "store/search.hpp"

#include "store/postgres/search_postgres.hpp"
#include "store/query.hpp"
#include "store/sql_values.hpp"
#include "store/sqlite/search_sqlite.hpp"

namespace tuvo::store {

namespace {

std::string_view kind_word(SearchKind kind) {
  switch (kind) {
    case SearchKind::Task:
      return "task";
    case SearchKind::Note:
      return "note";
    case SearchKind::List:
      return "list";
  }
  return "task";
}

// What the hint of a hit comes from, joined to the few best documents only.
std::string_view detail_join(SearchKind kind) {
  switch (kind) {
    case SearchKind::Task:
      // A task without its own list falls back to its parent's: list_id NULL with a parent in list
      // A gives A's name. With neither, the inner join leaves no row and the subquery yields NULL.
      return "(SELECT l.name FROM tasks t LEFT JOIN tasks p ON p.id = t.parent_task_id"
             " JOIN lists l ON l.id = COALESCE(t.list_id, p.list_id) WHERE t.id = h.item_id)";
    case SearchKind::Note:
      return "(SELECT n.folder FROM notes n WHERE n.id = h.item_id)";
    case SearchKind::List:
      return "(SELECT l.kind FROM lists l WHERE l.id = h.item_id)";
  }
  return "NULL";
}

void search_kind(soci::session& sql, const std::string& owner_id, SearchKind kind,
                 const std::vector<domain::search::Term>& terms, int limit,
                 std::vector<SearchHit>& out) {
  Query q;
  q << "SELECT h.item_id, h.title, h.body, h.inactive, h.updated_at, h.in_title, "
    << detail_join(kind) << " FROM (";
  if (sql.get_backend_name() == "postgresql") {
    append_postgres_search(q, owner_id, kind_word(kind), terms, limit);
  } else {
    append_sqlite_search(q, owner_id, kind_word(kind), terms, limit);
  }
  // The order is stated again because SQL does not promise that an outer query keeps a subquery's
  // order; item_id settles remaining ties.
  q << ") h ORDER BY h.in_title DESC, h.inactive, h.rank, h.updated_at DESC, h.item_id";

  // One hit serves as the fetch target for all rows, so it must outlive the statement, and the
  // exchanges below must follow the SELECT's column order.
  SearchHit hit;
  hit.kind = kind;
  int inactive = 0;
  int in_title = 0;
  NullableText detail;
  soci::statement st(sql);
  st.exchange(soci::into(hit.id));
  st.exchange(soci::into(hit.title));
  st.exchange(soci::into(hit.body));
  st.exchange(soci::into(inactive));
  st.exchange(soci::into(hit.updated_at));
  st.exchange(soci::into(in_title));
  st.exchange(soci::into(detail.value, detail.ind));
  if (!run(st, q)) return;
  do {
    hit.inactive = inactive != 0;
    hit.in_title = in_title != 0;
    hit.list_name.reset();
    hit.folder.clear();
    hit.is_folder = false;
    switch (kind) {
      case SearchKind::Task:
        hit.list_name = detail.get();
        break;
      case SearchKind::Note:
        hit.folder = detail.get().value_or("");
        break;
      case SearchKind::List:
        hit.is_folder = detail.get() == "folder";
        break;
    }
    // Copied rather than moved, because the next fetch writes into the same hit.
    out.push_back(hit);
  } while (st.fetch());
}

}  // namespace

std::vector<SearchHit> search(soci::session& sql, const std::string& owner_id,
                              const std::vector<domain::search::Term>& terms,
                              const std::vector<SearchKind>& kinds, int limit) {
  std::vector<SearchHit> out;
  // Without terms the SQLite expression would hold only the scope and match all the owner's
  // documents of that kind, and SQLite reads a negative LIMIT as no limit.
  if (terms.empty() || limit <= 0) return out;
  for (const auto kind : kinds) search_kind(sql, owner_id, kind, terms, limit, out);
  return out;
}

std::vector<SearchHit> search(soci::session& sql, const std::string& owner_id,
                              std::string_view query, const std::vector<SearchKind>& kinds,
                              int limit) {
  return search(sql, owner_id, domain::search::parse_query(query), kinds, limit);
}

}  // namespace tuvo::store
