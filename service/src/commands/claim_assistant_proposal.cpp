/*
 * Searches the conversation's proposals from the last 24 hours for one whose calls equal the given
 * ones. The match is deleted in the same write that found it, so that row cannot be claimed again.
 */
#include "commands/assistant.hpp"
#include "store/assistant_proposals.hpp"

namespace tuvo::commands {

bool claim_assistant_proposal(const Actor& actor, const std::string& conversation_digest,
                              const nlohmann::json& calls) {
  const WriteClock clock;
  const auto since = domain::formatInstant(clock.instant - kProposalLifetime);
  return actor.db.write([&](soci::session& sql) {
    for (const auto& row :
         store::proposals_in_conversation(sql, actor.user_id, conversation_digest, since)) {
      const auto proposed = nlohmann::json::parse(row.calls, nullptr, false);
      // Stored calls that do not parse are passed over.
      if (proposed.is_discarded() || proposed != calls) continue;
      store::delete_proposal(sql, row.id);
      return true;
    }
    return false;
  });
}

}  // namespace tuvo::commands
