/*
 * Gives each status a grouping key and merges statuses whose keys agree into single columns.
 * StatusKeyer learns keys by name from one set of statuses, and unifyStatuses() uses it to keep
 * one record per key. The set the keyer was built from therefore decides what merges:
 * boardStatusesFor() uses only the board's own statuses, while statusOnBoard() also judges over
 * all of them.
 */
#include "domain/statuses.hpp"

#include <algorithm>

namespace tuvo::domain {

namespace {

bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::vector<StatusInfo> byPosition(std::vector<StatusInfo> statuses) {
  // The sort is stable, so statuses with equal positions keep their input order, which decides the
  // one unifyStatuses() meets first.
  std::stable_sort(statuses.begin(), statuses.end(), [](const StatusInfo& a, const StatusInfo& b) {
    return a.position < b.position;
  });
  return statuses;
}

}  // namespace

std::string normaliseStatusName(std::string_view name) {
  std::size_t begin = 0;
  std::size_t end = name.size();
  while (begin < end && isSpace(static_cast<unsigned char>(name[begin]))) ++begin;
  while (end > begin && isSpace(static_cast<unsigned char>(name[end - 1]))) --end;
  std::string out{name.substr(begin, end - begin)};
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

StatusKeyer::StatusKeyer(const std::vector<StatusInfo>& statuses) {
  // try_emplace keeps an existing entry, so when two same-named statuses carry different keys, the
  // earlier in input order wins, whatever their positions.
  for (const auto& status : statuses) {
    if (status.canonicalKey)
      keyByName_.try_emplace(normaliseStatusName(status.name), *status.canonicalKey);
  }
}

std::string StatusKeyer::keyOf(const StatusInfo& status) const {
  if (status.canonicalKey) return *status.canonicalKey;
  const std::string name = normaliseStatusName(status.name);
  if (const auto it = keyByName_.find(name); it != keyByName_.end()) return it->second;
  return "name:" + name;
}

std::vector<StatusInfo> unifyStatuses(const std::vector<StatusInfo>& statuses,
                                      const StatusKeyer& keyer) {
  std::vector<StatusInfo> kept;
  std::unordered_map<std::string, std::size_t> slotByKey;
  for (const auto& status : byPosition(statuses)) {
    const std::string key = keyer.keyOf(status);
    // The map holds indexes rather than pointers, because `kept` may reallocate as it grows.
    const auto [it, inserted] = slotByKey.try_emplace(key, kept.size());
    if (inserted) {
      kept.push_back(status);
      continue;
    }
    StatusInfo& first = kept[it->second];
    if (!first.canonicalKey && status.canonicalKey) {
      const double position = first.position;
      first = status;
      first.position = position;
    }
  }
  return byPosition(std::move(kept));
}

std::vector<StatusInfo> boardStatusesFor(const std::vector<StatusInfo>& statuses,
                                         const std::optional<std::string>& listId) {
  std::vector<StatusInfo> chosen;
  if (listId) {
    std::copy_if(statuses.begin(), statuses.end(), std::back_inserter(chosen),
                 [&](const StatusInfo& s) { return s.listId == listId; });
  }
  if (chosen.empty()) {
    std::copy_if(statuses.begin(), statuses.end(), std::back_inserter(chosen),
                 [](const StatusInfo& s) { return !s.listId; });
  }
  return unifyStatuses(chosen, StatusKeyer{chosen});
}

std::string statusOnBoard(const std::vector<StatusInfo>& statuses, const StatusInfo& status,
                          const std::optional<std::string>& listId) {
  std::vector<StatusInfo> chosen;
  for (const auto& s : statuses) {
    if (listId && s.listId == listId) chosen.push_back(s);
  }
  if (chosen.empty()) {
    for (const auto& s : statuses) {
      if (!s.listId) chosen.push_back(s);
    }
  }
  // This looks at the statuses before unification, so a task keeps its own status even when the
  // board shows it merged into another column.
  if (std::any_of(chosen.begin(), chosen.end(),
                  [&](const StatusInfo& s) { return s.id == status.id; })) {
    return status.id;
  }
  const StatusKeyer keyer{statuses};
  const auto key = keyer.keyOf(status);
  // The board's visible columns are tried first, so the result is normally a status that has a
  // column of its own.
  for (const auto& s : unifyStatuses(chosen, StatusKeyer{chosen})) {
    if (keyer.keyOf(s) == key) return s.id;
  }
  // The two keyers can give one name different keys, so a status merged away by the board's keyer
  // may still match under the keyer over all statuses.
  for (const auto& s : chosen) {
    if (keyer.keyOf(s) == key) return s.id;
  }
  return status.id;
}

std::vector<StatusInfo> unifiedStatusesFor(const std::vector<StatusInfo>& statuses,
                                           const std::set<std::string>& usedStatusIds,
                                           const StatusKeyer& keyer) {
  std::vector<StatusInfo> chosen;
  std::copy_if(statuses.begin(), statuses.end(), std::back_inserter(chosen),
               [&](const StatusInfo& s) { return !s.listId || usedStatusIds.count(s.id) > 0; });
  return unifyStatuses(chosen, keyer);
}

}  // namespace tuvo::domain
