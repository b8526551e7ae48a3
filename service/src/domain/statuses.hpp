// Workflow statuses: grouping keys, unification of statuses that mean the same thing, and which
// statuses make a list's board. The interface applies the same rules to the same records, so both
// sides agree on the columns.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tuvo::domain {

struct StatusInfo {
  std::string id;
  std::string name;
  std::optional<std::string> listId;  // nothing for a global status
  double position = 0;
  std::optional<std::string> color;
  bool isCompleted = false;
  std::optional<std::string> canonicalKey;
};

// Trimmed and lower-cased (ASCII letters only).
std::string normaliseStatusName(std::string_view name);

// A status's grouping key over a set of statuses: its own canonical key; else the canonical key of
// the first status in the set with the same normalised name that has one; else "name:" and its
// normalised name. So "To Do" without a key joins a same-named status that has one.
class StatusKeyer {
 public:
  explicit StatusKeyer(const std::vector<StatusInfo>& statuses);
  std::string keyOf(const StatusInfo& status) const;

 private:
  std::unordered_map<std::string, std::string> keyByName_;
};

// One status per key, ordered by position. The first (lowest) status of a key is kept, except that
// a later one with a canonical key replaces a kept one without, taking the kept one's position.
std::vector<StatusInfo> unifyStatuses(const std::vector<StatusInfo>& statuses,
                                      const StatusKeyer& keyer);

// The statuses that form a list's board: the list's own statuses when it has any, otherwise (and
// for no list) the global ones; unified with a keyer over the chosen set.
std::vector<StatusInfo> boardStatusesFor(const std::vector<StatusInfo>& statuses,
                                         const std::optional<std::string>& listId);

// The status a task in list `listId` should carry when given `status` (or moved there with it):
// the status itself when it is on that list's board (its own statuses, else the global ones),
// else the status of that board with the same meaning, else itself. Meaning is judged over every
// known status, so an unkeyed "To Do" of a list matches the global "To Do" that carries a key.
std::string statusOnBoard(const std::vector<StatusInfo>& statuses, const StatusInfo& status,
                          const std::optional<std::string>& listId);

// The sections of a folder or nested view: the global statuses plus every status a task in view
// uses, unified with a keyer over every known status.
std::vector<StatusInfo> unifiedStatusesFor(const std::vector<StatusInfo>& statuses,
                                           const std::set<std::string>& usedStatusIds,
                                           const StatusKeyer& keyer);

}  // namespace tuvo::domain
