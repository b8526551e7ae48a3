#pragma once
// Turns a request into an answer: "/api/..." through the router (session check, JSON write
// guard, the handler on the worker pool, error envelopes), everything else from the interface
// folder when one is configured.
#include <memory>
#include <string>

#include "api_core/answer_cache.hpp"
#include "api_core/deps.hpp"
#include "api_core/router.hpp"
#include "http/request_handler.hpp"
#include "http/static_files.hpp"
#include "http/worker_pool.hpp"

namespace tuvo::api {

class Dispatcher final : public http::RequestHandler {
 public:
  Dispatcher(const Router& router, Deps& deps, http::WorkerPool& pool, const http::StaticFiles* web,
             std::size_t default_body_limit);

  std::size_t body_limit(http::Method method, std::string_view path) const override;
  void handle(http::Request request, Completion done) override;

 private:
  http::Response run_route(const Route& route, const http::Request& request,
                           http::PathParams params) const;

  const Router& router_;
  Deps& deps_;
  http::WorkerPool& pool_;
  const http::StaticFiles* web_;
  std::size_t default_body_limit_;
  std::string own_origin_;  // the public origin, canonical
  mutable AnswerCache answers_;
};

// The part of a path after "/api", or nothing when the path is not under it.
std::optional<std::string_view> api_subpath(std::string_view path);

}  // namespace tuvo::api
