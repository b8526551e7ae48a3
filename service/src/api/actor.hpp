#pragma once
// The command actor of a request: its signed-in user and client id.
#include "api_core/context.hpp"
#include "commands/actor.hpp"

namespace tuvo::api {

inline commands::Actor actor_of(const Context& ctx) {
  return commands::Actor{ctx.deps().db, ctx.deps().events, ctx.user_id(), ctx.client_id()};
}

}  // namespace tuvo::api
