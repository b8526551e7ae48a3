#pragma once
// A signed-up account on a scratch database, for tests of commands: an Actor for it (with a
// second account to try other people's ids with), the change events the commands publish, and
// small helpers to make lists and tasks. Unit tests only (they link the service's objects).
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands/accounts.hpp"
#include "commands/actor.hpp"
#include "commands/lists.hpp"
#include "commands/tasks.hpp"
#include "events/events.hpp"
#include "http/api_error.hpp"
#include "store/database.hpp"
#include "store/lists.hpp"
#include "support/scratch_database.hpp"

namespace tuvo::testing {

// Records what is published, as "scope" per user.
class RecordingEvents final : public events::Events {
 public:
  void publish(const std::string& user_id, const events::ChangeEvent& event) override {
    std::lock_guard lock(mutex_);
    published_.emplace_back(user_id, event.scope);
  }
  std::unique_ptr<events::Subscription> subscribe(const std::string&, const std::string&, Listener,
                                                  Closer) override {
    return nullptr;
  }
  void close_session(const std::string&) override {}
  void close_user(const std::string&) override {}

  // The scopes published to `user_id` since the last call.
  std::vector<std::string> take(const std::string& user_id) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    std::vector<std::pair<std::string, std::string>> rest;
    for (auto& [user, scope] : published_) {
      if (user == user_id) {
        out.push_back(scope);
      } else {
        rest.emplace_back(user, scope);
      }
    }
    published_ = std::move(rest);
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> published_;
};

inline commands::NewAccount account_for(const std::string& email) {
  commands::NewAccount account;
  account.email = email;
  return account;
}

class CommandTest : public ::testing::Test {
 protected:
  CommandTest()
      : user(commands::create_account(db(), account_for("ann@example.com"))),
        other(commands::create_account(db(), account_for("bo@example.com"))),
        actor(commands::Actor{db(), events, user.id, "test-window", std::nullopt}),
        other_actor(commands::Actor{db(), events, other.id, "other-window", std::nullopt}) {
    events.take(user.id);
  }

  store::Database& db() { return scratch.db(); }

  // The account's "Inbox".
  std::string inbox() {
    return db().read(
        [&](soci::session& sql) { return store::lists_of_owner(sql, user.id).front().id; });
  }
  std::string make_list(const std::string& name,
                        const std::optional<std::string>& parent = std::nullopt,
                        bool folder = false) {
    commands::NewList list;
    list.name = name;
    list.parent_id = parent;
    list.is_folder = folder;
    return commands::create_list(actor, list);
  }
  store::TaskRead make_task(const std::string& id, const std::optional<std::string>& list,
                            const std::optional<std::string>& parent = std::nullopt) {
    commands::TaskFields fields;
    fields.title = "Task " + id;
    if (list) fields.list_id = commands::Nullable<std::string>{*list};
    return commands::create_task(actor, id, fields, parent).task;
  }
  bool has_task(const std::string& id) {
    return db()
        .read([&](soci::session& sql) { return store::find_task(sql, user.id, id); })
        .has_value();
  }
  // The user's task or list as it is stored (the test fails when there is none).
  store::TaskRead task(const std::string& id) {
    auto found = db().read([&](soci::session& sql) { return store::find_task(sql, user.id, id); });
    if (!found) throw std::runtime_error("no task " + id);
    return std::move(*found);
  }
  store::ListRow list(const std::string& id) {
    auto found = db().read([&](soci::session& sql) { return store::find_list(sql, user.id, id); });
    if (!found) throw std::runtime_error("no list " + id);
    return std::move(*found);
  }
  // The HTTP status an ApiError from `write` carries, and its code.
  template <class Write>
  std::pair<int, std::string> refusal(Write&& write) {
    try {
      write();
    } catch (const http::ApiError& e) {
      return {e.status(), e.code()};
    }
    return {0, ""};
  }

  ScratchDatabase scratch;
  RecordingEvents events;
  store::UserRow user;
  store::UserRow other;
  commands::Actor actor;
  commands::Actor other_actor;
};

}  // namespace tuvo::testing
