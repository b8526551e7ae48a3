/*
 * Each function runs one SQL statement on the caller's session, so a proposal's life runs from
 * insert through lookup by user, conversation digest and time to deletion, either by id or by age.
 */
#include "store/assistant_proposals.hpp"

namespace tuvo::store {

void insert_proposal(soci::session& sql, const ProposalRow& row) {
  sql << "INSERT INTO assistant_proposals (id, user_id, conversation_digest, calls, created_at)"
         " VALUES (:id, :user, :digest, :calls, :at)",
      soci::use(row.id, "id"), soci::use(row.user_id, "user"),
      soci::use(row.conversation_digest, "digest"), soci::use(row.calls, "calls"),
      soci::use(row.created_at, "at");
}

std::vector<ProposalRow> proposals_in_conversation(soci::session& sql, const std::string& user_id,
                                                   const std::string& digest,
                                                   const std::string& since) {
  std::vector<ProposalRow> out;
  ProposalRow row;
  // The into targets are fields of the single `row`, overwritten by each fetch, so a copy is
  // pushed every time. Ordering by id as well keeps the order stable for proposals with equal
  // created_at.
  soci::statement st =
      (sql.prepare << "SELECT id, calls, created_at FROM assistant_proposals"
                      " WHERE user_id = :user AND conversation_digest = :digest"
                      " AND created_at >= :since ORDER BY created_at, id",
       soci::into(row.id), soci::into(row.calls), soci::into(row.created_at),
       soci::use(user_id, "user"), soci::use(digest, "digest"), soci::use(since, "since"));
  st.execute();
  while (st.fetch()) {
    // These two columns are not selected: the WHERE clause already fixes them to the arguments.
    row.user_id = user_id;
    row.conversation_digest = digest;
    out.push_back(row);
  }
  return out;
}

void delete_proposal(soci::session& sql, const std::string& id) {
  sql << "DELETE FROM assistant_proposals WHERE id = :id", soci::use(id, "id");
}

// The bound is exclusive, so a proposal made exactly at `before` stays, just as one made exactly
// at `since` is still listed.
void delete_proposals_before(soci::session& sql, const std::string& user_id,
                             const std::string& before) {
  sql << "DELETE FROM assistant_proposals WHERE user_id = :user AND created_at < :before",
      soci::use(user_id, "user"), soci::use(before, "before");
}

}  // namespace tuvo::store
