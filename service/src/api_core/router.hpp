#pragma once
// The API's routing table. Paths are relative to "/api". Every route needs a session unless it is
// marked public; handlers run on the worker pool unless marked non-blocking.
//
//   router.get("/auth/me", get_me).allow_deleted_account();
//   router.post("/auth/login", login).public_route();
//   router.put("/tasks/:id/attachments", upload).body_limit(32 << 20);
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/response.hpp"
#include "http/route_table.hpp"

namespace tuvo::api {

class Context;
using Handler = std::function<http::Response(Context&)>;

enum class Access {
  Public,         // no session needed
  Session,        // a signed-in user whose account exists (else 401)
  SessionOrGone,  // also reached when the session's account was deleted (Context::account_gone)
};

// Whether an answer changes with the time of day as well as with the data.
enum class Time { Independent, Dependent };

struct Route {
  Handler handler;
  Access access = Access::Session;
  std::size_t body_limit = 0;  // 0: the server's default
  bool blocking = true;        // false: runs on the I/O thread; must not touch the database
  // The record the answer carries (a schema name of the API document), when it carries one.
  std::string_view returns;
  bool returns_list = false;  // an array of them
  // The families of data a GET's answer is built from: with them, it carries an ETag and answers
  // If-None-Match with 304 (api_core/validators.hpp).
  std::vector<std::string_view> validated_by;
  bool clock_dependent = false;  // the answer also changes with the time of day
};

class RouteOptions {
 public:
  explicit RouteOptions(Route& route) : route_(route) {}
  RouteOptions& public_route() {
    route_.access = Access::Public;
    return *this;
  }
  RouteOptions& allow_deleted_account() {
    route_.access = Access::SessionOrGone;
    return *this;
  }
  RouteOptions& body_limit(std::size_t bytes) {
    route_.body_limit = bytes;
    return *this;
  }
  RouteOptions& non_blocking() {
    route_.blocking = false;
    return *this;
  }
  // The answer is built from these families of data (event scopes) only, and from nothing else
  // that changes; `Time::Dependent` when it also changes as time passes (day filters,
  // hidden-until).
  RouteOptions& validated_by(std::vector<std::string_view> families,
                             Time time = Time::Independent) {
    route_.validated_by = std::move(families);
    route_.clock_dependent = time == Time::Dependent;
    return *this;
  }
  // For the API document: the answer is one `record` / an array of them.
  RouteOptions& returns(std::string_view record) {
    route_.returns = record;
    return *this;
  }
  RouteOptions& returns_list(std::string_view record) {
    route_.returns = record;
    route_.returns_list = true;
    return *this;
  }

 private:
  Route& route_;
};

class Router {
 public:
  using Match = http::RouteTable<Route>::Match;

  RouteOptions add(http::Method method, std::string_view pattern, Handler handler) {
    Route route;
    route.handler = std::move(handler);
    return RouteOptions(table_.add(method, pattern, std::move(route)));
  }
  RouteOptions get(std::string_view p, Handler h) {
    return add(http::Method::Get, p, std::move(h));
  }
  RouteOptions post(std::string_view p, Handler h) {
    return add(http::Method::Post, p, std::move(h));
  }
  RouteOptions put(std::string_view p, Handler h) {
    return add(http::Method::Put, p, std::move(h));
  }
  RouteOptions patch(std::string_view p, Handler h) {
    return add(http::Method::Patch, p, std::move(h));
  }
  RouteOptions del(std::string_view p, Handler h) {
    return add(http::Method::Delete, p, std::move(h));
  }

  Match match(http::Method method, std::string_view path) const {
    return table_.match(method, path);
  }

  // Calls visit(method, pattern, route) for every route.
  template <class Visit>
  void each(Visit&& visit) const {
    table_.each(visit);
  }

 private:
  http::RouteTable<Route> table_;
};

}  // namespace tuvo::api
