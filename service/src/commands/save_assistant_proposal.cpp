/*
 * Stores the assistant's proposed calls as JSON text under a new id, clearing out the user's
 * expired proposals in the same transaction.
 */
#include <chrono>

#include "commands/assistant.hpp"
#include "store/assistant_proposals.hpp"
#include "util/crypto.hpp"

namespace tuvo::commands {

void save_assistant_proposal(const Actor& actor, const std::string& conversation_digest,
                             const nlohmann::json& calls) {
  const WriteClock clock;
  store::ProposalRow row{new_uuid(), actor.user_id, conversation_digest, calls.dump(), clock.text};
  actor.db.write([&](soci::session& sql) {
    // The cutoff and the new row's time come from one clock reading.
    store::delete_proposals_before(sql, actor.user_id,
                                   domain::formatInstant(clock.instant - kProposalLifetime));
    store::insert_proposal(sql, row);
  });
}

}  // namespace tuvo::commands
