#include "store/sqlite/search_sqlite.hpp"

namespace tuvo::store {

namespace {

// A string of the FTS5 query language; the quotes make every character in it literal.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

// The owner's documents of the kind (the scope word the triggers write: kind and hex(owner_id)),
// each term a prefix in the columns given (label terms in the labels only).
std::string match_expression(const std::string& owner_id, std::string_view kind,
                             const std::vector<domain::search::Term>& terms,
                             std::string_view columns) {
  std::string out = "scope : " + quoted(std::string(kind) + hex(owner_id));
  for (const auto& term : terms) {
    out += " AND ";
    out += term.label_only ? std::string_view("tags") : columns;
    out += " : " + quoted(term.text) + "*";
  }
  return out;
}

}  // namespace

void append_sqlite_search(Query& q, const std::string& owner_id, std::string_view kind,
                          const std::vector<domain::search::Term>& terms, int limit) {
  const auto in_title = match_expression(owner_id, kind, terms, "title");
  const auto anywhere = match_expression(owner_id, kind, terms, "{title tags body}");
  // bm25 weights by column: title, labels, body, scope.
  q << "SELECT d.item_id AS item_id, d.title AS title, d.body AS body, d.inactive AS inactive,"
       " d.updated_at AS updated_at, CASE WHEN d.doc_id IN (SELECT rowid FROM search_index"
       " WHERE search_index MATCH "
    << q.text(in_title)
    << ") THEN 1 ELSE 0 END AS in_title, bm25(search_index, 10.0, 4.0, 1.0, 0.0) AS rank"
       " FROM search_index JOIN search_documents d ON d.doc_id = search_index.rowid"
       " WHERE search_index MATCH "
    << q.text(anywhere) << " AND d.owner_id = " << q.text(owner_id)
    << " AND d.kind = " << q.text(std::string(kind))
    << " ORDER BY in_title DESC, inactive, rank, updated_at DESC, item_id LIMIT "
    << q.integer(limit);
}

}  // namespace tuvo::store
