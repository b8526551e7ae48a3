/*
 * Routes each request and runs API handlers behind a fixed series of checks. handle() picks the
 * way: interface files, an immediate 404 or 405, or run_route(), called directly or from a pool
 * job. run_route() refuses unfit writes and bodies, resolves the session, then answers with a 304,
 * a kept answer or the handler's own. Errors thrown on that way become error answers there, and
 * the headers gathered in the Context are added last.
 */
#include "api_core/dispatcher.hpp"

#include <string>

#include "api_core/context.hpp"
#include "api_core/validators.hpp"
#include "app/settings.hpp"
#include "auth/hash_slots.hpp"
#include "auth/sessions.hpp"
#include "http/api_error.hpp"
#include "http/content_coding.hpp"
#include "http/cookies.hpp"
#include "http/cross_site.hpp"
#include "store/change_counters.hpp"
#include "store/database.hpp"
#include "util/bounded_json.hpp"
#include "util/log.hpp"
#include "util/text.hpp"

namespace tuvo::api {

namespace {

// Parameters after the semicolon are ignored, so "application/json; charset=utf-8" passes. Without
// a semicolon find() gives npos and substr() takes the whole value.
bool is_json_content_type(std::string_view value) {
  const auto semi = value.find(';');
  return iequals(trim(value.substr(0, semi)), "application/json");
}

std::string allowed_methods(const std::vector<http::Method>& methods) {
  std::string out;
  for (const auto m : methods) {
    if (!out.empty()) out += ", ";
    out += http::method_name(m);
  }
  return out;
}

// Cross-site forms can only send form or text bodies; requiring JSON on every write (and no
// body at all otherwise) keeps them from changing anything with someone's session.
void check_write_content_type(const http::Request& request) {
  if (!http::is_write(request.method)) return;
  const auto type = request.header("content-type");
  // A content type that is present must be JSON even when the body is empty; without one, only an
  // empty body passes.
  if (type ? !is_json_content_type(*type) : !request.body.empty()) {
    throw http::ApiError(415, "UNSUPPORTED_MEDIA_TYPE",
                         "Requests that change data must send JSON (content-type "
                         "application/json).");
  }
}

// Writes must come from our own interface: see http/cross_site.hpp.
void refuse_foreign_writes(const http::Request& request, std::string_view own_origin) {
  switch (http::check_write_source(request, own_origin)) {
    case http::WriteSource::Allowed:
      return;
    case http::WriteSource::MissingClientId:
      throw http::ApiError(403, "CLIENT_ID_REQUIRED",
                           "Requests that change data must carry the x-client-id header.");
    case http::WriteSource::ForeignOrigin:
      throw http::ApiError(403, "CROSS_ORIGIN_REQUEST",
                           "Requests that change data must come from this service's own pages.");
  }
}

// The ETag of a validated read by the signed-in user, read before the answer is built.
std::optional<std::string> validator_for(const Route& route, const http::Request& request,
                                         const Context& ctx) {
  // Without a tag, run_route() neither answers 304 nor keeps the answer. Public routes end up here
  // too, because no session has been set for them.
  if (route.validated_by.empty() || request.method != http::Method::Get || !ctx.signed_in()) {
    return std::nullopt;
  }
  ValidatorInput input;
  input.user_id = ctx.user_id();
  input.families = route.validated_by;
  input.clock_dependent = route.clock_dependent;
  input.path = request.target;
  input.time_zone = std::string(request.header("x-time-zone").value_or(""));
  // The counters must be read before the handler reads its data. If a change lands in between, a
  // new answer carries an old tag and the next read simply rebuilds it; the other order could pin
  // a new tag on old data.
  input.counters = ctx.deps().db.read(
      [&](soci::session& sql) { return store::change_counters(sql, input.user_id); });
  input.now = std::chrono::system_clock::now();
  return read_validator(input);
}

// Every JSON body, whichever route it goes to and whether or not the handler reads it, is
// refused when it nests too deeply (see util/bounded_json.hpp); Context::body() applies the same
// bound when it parses.
void check_body_nesting(const http::Request& request) {
  if (!json_nesting_within(request.body, kMaxJsonDepth)) {
    throw http::ApiError::bad_request("INVALID_JSON",
                                      "The request body nests arrays or objects more than " +
                                          std::to_string(kMaxJsonDepth) + " levels deep.");
  }
}

http::Response to_response(const http::ApiError& e) {
  return http::error_response(e.status(), e.code(), e.what(), e.details());
}

}  // namespace

// Cutting 4 characters keeps the slash: "/api/tasks" gives "/tasks", while "/apis" gives nothing.
// The result may point into path, so it must not outlive it.
std::optional<std::string_view> api_subpath(std::string_view path) {
  if (path == "/api") return std::string_view("/");
  if (path.starts_with("/api/")) return path.substr(4);
  return std::nullopt;
}

// Router, deps, pool and web are kept by reference or pointer and must outlive the dispatcher. The
// own origin is worked out once here and is empty when the setting has no canonical form.
Dispatcher::Dispatcher(const Router& router, Deps& deps, http::WorkerPool& pool,
                       const http::StaticFiles* web, std::size_t default_body_limit)
    : router_(router),
      deps_(deps),
      pool_(pool),
      web_(web),
      default_body_limit_(default_body_limit),
      own_origin_(http::canonical_origin(deps.settings.public_origin).value_or("")),
      answers_(deps.settings.answer_cache_bytes) {}

std::size_t Dispatcher::body_limit(http::Method method, std::string_view path) const {
  if (const auto sub = api_subpath(path)) {
    const auto match = router_.match(method, *sub);
    // A route limit of 0 means that the route sets none, so the default applies, as it does for
    // unmatched paths.
    if (match.kind == Router::Match::Kind::Found && match.target->body_limit > 0) {
      return match.target->body_limit;
    }
  }
  return default_body_limit_;  // the interface's files answer writes with 405
}

// Each branch calls done once, either before handle() returns or inside the job it posts.
void Dispatcher::handle(http::Request request, Completion done) {
  const auto sub = api_subpath(request.path);
  if (!sub) {
    if (web_ == nullptr) {
      done(http::error_response(404, "NOT_FOUND", "Not found."));
      return;
    }
    // The job takes over the request and the callback, since handle() may return before it runs.
    pool_.post([this, request = std::move(request), done = std::move(done)] {
      done(web_->serve(request));
    });
    return;
  }
  auto match = router_.match(request.method, *sub);
  if (match.kind == Router::Match::Kind::NotFound) {
    done(http::error_response(404, "NOT_FOUND", "There is no such API endpoint.",
                              nlohmann::json{{"path", request.path}}));
    return;
  }
  if (match.kind == Router::Match::Kind::MethodNotAllowed) {
    http::Response r = http::error_response(
        405, "METHOD_NOT_ALLOWED",
        "This endpoint does not answer " + std::string(http::method_name(request.method)) + ".",
        nlohmann::json{{"allowed", allowed_methods(match.allowed)}});
    // The header repeats the list from the error details, because HTTP requires Allow on a 405.
    r.headers.set("Allow", allowed_methods(match.allowed));
    done(std::move(r));
    return;
  }
  const Route* route = match.target;
  // A non-blocking route runs on the calling thread, session check included, so a slow handler
  // here would hold up the caller.
  if (!route->blocking) {
    done(run_route(*route, request, std::move(match.params)));
    return;
  }
  // mutable lets the job move params on into run_route(). The route itself is held only by
  // pointer, so the routing table must outlive the job.
  pool_.post(
      [this, route, request = std::move(request), params = std::move(match.params),
       done = std::move(done)]() mutable { done(run_route(*route, request, std::move(params))); });
}

http::Response Dispatcher::run_route(const Route& route, const http::Request& request,
                                     http::PathParams params) const {
  // Declared outside the try block so that headers already gathered, such as a renewed session
  // cookie, also reach error answers.
  Context ctx(request, std::move(params), deps_);
  http::Response response;
  try {
    // These three checks need no session and also cover public routes; a refused request never
    // gets as far as the session lookup.
    refuse_foreign_writes(request, own_origin_);
    check_write_content_type(request);
    check_body_nesting(request);
    if (route.access != Access::Public) {
      const auto cookie = request.header("cookie");
      const auto token = cookie ? http::cookie_value(*cookie, auth::kSessionCookie) : std::nullopt;
      auto session = token ? deps_.sessions.resolve(*token) : std::nullopt;
      // No cookie, an unresolved token and a deleted account all give the same 401; only
      // SessionOrGone routes let the deleted account through.
      if (!session || (!session->user_exists && route.access != Access::SessionOrGone)) {
        throw http::ApiError::unauthenticated();
      }
      // This must come before set_session(), which moves the session away. The cookie is sent
      // again only when slide() returns true.
      if (session->user_exists && deps_.sessions.slide(*token, *session)) {
        ctx.set_session_cookie(*token, deps_.sessions.lifetime());
      }
      ctx.set_session(std::move(*session), *token);
    }
    const auto tag = validator_for(route, request, ctx);
    // On a match the handler does not run at all.
    if (tag && validator_matches(request.header("if-none-match").value_or(""), *tag)) {
      response.status = 304;
      response.headers.set("ETag", *tag);
    } else if (tag) {
      // Kept by validator and coding: the same data asked for the same way is the same answer.
      const auto coding = request.header("accept-encoding");
      const auto wanted = coding ? http::preferred_coding(*coding) : std::nullopt;
      // The coding is part of the key because answers are kept already encoded: a client that
      // accepts no coding looks under "identity" and cannot be handed a compressed copy.
      const auto key = *tag + std::string(wanted ? http::coding_name(*wanted) : "identity");
      if (auto kept = answers_.find(key)) {
        response = std::move(*kept);
      } else {
        response = route.handler(ctx);
        // Other statuses get no ETag and are not kept, so they are built anew each time.
        if (response.status == 200) {
          response.headers.set("ETag", *tag);
          http::encode_response(request, response);
          // Kept before the Context's headers are added below, so one response's Set-Cookie is not
          // stored and replayed with later ones.
          answers_.keep(key, response);
        }
      }
    } else {
      response = route.handler(ctx);
    }
  } catch (const http::ApiError& e) {
    response = to_response(e);
  } catch (const auth::HashingBusy&) {
    // Every password-hashing slot is taken (auth/hash_slots.hpp): refused at once, so hashing
    // never holds every worker.
    response =
        http::error_response(503, "BUSY", "The service is busy. Please try again in a moment.");
    response.headers.set("Retry-After", "1");
  } catch (const std::exception& e) {
    // The exception's text goes to the log only; the client gets a fixed message.
    log_error(std::string(http::method_name(request.method)) + " " + request.path +
              " failed: " + e.what());
    response = http::error_response(500, "INTERNAL",
                                    "Something went wrong on our side. Please try again.");
  }
  for (const auto& f : ctx.response_headers()) response.headers.add(f.name, f.value);
  // Only a default: a Cache-Control set by the handler stays.
  if (!response.headers.has("Cache-Control")) response.headers.set("Cache-Control", "no-store");
  http::encode_response(request, response);
  return response;
}

}  // namespace tuvo::api
