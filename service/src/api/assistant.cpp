// The assistant: one conversation turn, or the approval of the changes it proposed
// (assistant/assistant.hpp).
#include <memory>

#include "api/assistant_input.hpp"
#include "api_core/context.hpp"
#include "api_core/registry.hpp"

namespace tuvo::api {

namespace {

void register_routes(Router& router, Deps& deps) {
  auto assistant = std::make_shared<assistant::Assistant>(deps.settings);
  router
      .post("/ai/chat",
            [assistant](Context& ctx) {
              const auto request = read_chat_request(ctx.body());
              return http::Response::json(chat_answer_json(assistant->chat(ctx, request)));
            })
      .body_limit(kChatBodyLimit);
}

}  // namespace

TUVO_API_AREA(assistant, register_routes);

}  // namespace tuvo::api
