#pragma once
// The assistant's proposals: changes it would make (deletes, changes to many tasks at once) once
// the person approves them. An approval runs exactly the calls proposed in that conversation, once.
// Proposals left unanswered for a day are forgotten. They are nobody's visible data, so these
// writes publish nothing.
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/actor.hpp"

namespace tuvo::commands {

inline constexpr std::chrono::hours kProposalLifetime{24};

// Remembers `calls` (a JSON array of {tool, args}) as proposed in the conversation.
void save_assistant_proposal(const Actor& actor, const std::string& conversation_digest,
                             const nlohmann::json& calls);

// Takes the conversation's proposal whose calls equal `calls` (numbers compared by value):
// true once, after which it is gone; false when there is none.
bool claim_assistant_proposal(const Actor& actor, const std::string& conversation_digest,
                              const nlohmann::json& calls);

}  // namespace tuvo::commands
