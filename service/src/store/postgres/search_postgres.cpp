#include "store/postgres/search_postgres.hpp"

namespace tuvo::store {

namespace {

// The text of a tsquery, assembled in SQL so that each term is folded as the documents are
// (search_fold): the scope word of the owner's documents of the kind (weight C, which only the
// scope has) and each term as a prefix of a word of the given weights (labels: B). Terms hold no
// quote or backslash (they are words), and are bound values all the same.
std::string tsquery_text(Query& q, const std::string& owner_id, std::string_view kind,
                         const std::vector<domain::search::Term>& terms, std::string_view weights) {
  std::string out =
      "'''' || " + q.text(std::string(kind)) + " || md5(" + q.text(owner_id) + ") || ''':C'";
  for (const auto& term : terms) {
    out += " || ' & ''' || search_fold(" + q.text(term.text) + ") || ''':*";
    out += term.label_only ? std::string_view("B") : weights;
    out += "'";
  }
  return out;
}

}  // namespace

void append_postgres_search(Query& q, const std::string& owner_id, std::string_view kind,
                            const std::vector<domain::search::Term>& terms, int limit) {
  // Written out where used (no placeholder may repeat): each statement is planned for its own
  // values, so PostgreSQL folds every tsquery to a constant once and matches through the GIN index.
  q << "SELECT d.item_id AS item_id, d.title AS title, d.body AS body, d.inactive AS inactive,"
       " d.updated_at AS updated_at, CASE WHEN d.document @@ to_tsquery('simple'::regconfig, "
    << tsquery_text(q, owner_id, kind, terms, "A")
    << ") THEN 1 ELSE 0 END AS in_title, CAST(-ts_rank(d.document, to_tsquery('simple'::regconfig, "
    << tsquery_text(q, owner_id, kind, terms, "ABD")
    << ")) AS DOUBLE PRECISION) AS rank FROM search_documents d"
       " WHERE d.document @@ to_tsquery('simple'::regconfig, "
    << tsquery_text(q, owner_id, kind, terms, "ABD") << ") AND d.owner_id = " << q.text(owner_id)
    << " AND d.kind = " << q.text(std::string(kind))
    << " ORDER BY in_title DESC, inactive, rank, updated_at DESC, item_id LIMIT "
    << q.integer(limit);
}

}  // namespace tuvo::store
