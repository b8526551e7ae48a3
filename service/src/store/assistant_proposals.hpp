#pragma once
// The `assistant_proposals` table: tool calls the assistant proposed, waiting for approval.
#include <string>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

struct ProposalRow {
  std::string id;
  std::string user_id;
  std::string conversation_digest;
  std::string calls;  // JSON array text of {tool, args}
  std::string created_at;
};

void insert_proposal(soci::session& sql, const ProposalRow& row);
// The user's proposals made in this conversation at or after `since`, oldest first.
std::vector<ProposalRow> proposals_in_conversation(soci::session& sql, const std::string& user_id,
                                                   const std::string& digest,
                                                   const std::string& since);
void delete_proposal(soci::session& sql, const std::string& id);
// The user's proposals made before `before` (left unanswered).
void delete_proposals_before(soci::session& sql, const std::string& user_id,
                             const std::string& before);

}  // namespace tuvo::store
