/*
 * Gives a user the default statuses once, behind two checks: a set in memory that spares the
 * database, and a stored flag that outlives the process. The flag, not the presence of statuses,
 * decides, so deleted defaults don't return.
 */
#include <mutex>
#include <unordered_set>

#include "commands/statuses.hpp"
#include "store/database.hpp"
#include "store/task_settings.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::commands {

namespace {

// Users whose default statuses exist, so the check costs nothing after the first request.
std::mutex seeded_mutex;
std::unordered_set<std::string> seeded_users;

struct Default {
  const char* name;
  const char* key;
  const char* color;
  bool completed;
};
// Array order gives the positions 0, 1 and 2.
constexpr Default kDefaults[] = {{"To Do", "todo", "#8e8e93", false},
                                 {"In Progress", "in_progress", "#5b8def", false},
                                 {"Done", "done", "#34c759", true}};

}  // namespace

void seed_statuses(const Actor& actor) {
  const std::string& user = actor.user_id;
  {
    // Released before the write, so two first requests can both get there; the stored flag is
    // checked again inside.
    std::lock_guard lock(seeded_mutex);
    if (seeded_users.count(user)) return;
  }
  actor.db.write([&](soci::session& sql) {
    if (store::task_settings(sql, user).statuses_seeded) return;
    const std::string now = now_instant();
    if (store::statuses_of_owner(sql, user).empty()) {
      double position = 0;
      for (const auto& d : kDefaults) {
        store::insert_status(
            sql, store::StatusRow{new_uuid(), user, std::nullopt, d.name, position++,
                                  std::string(d.color), d.completed, std::string(d.key), now, now});
      }
    }
    store::mark_statuses_seeded(sql, user, now);
  });
  std::lock_guard lock(seeded_mutex);
  // Reached once the write has succeeded; if it throws, the next call tries again.
  seeded_users.insert(user);
}

}  // namespace tuvo::commands
