/*
 * Turns rows of the full-text index into the assistant's search hits, inside one database read.
 * The query's flags choose which kinds are asked for, then each row is kept or dropped by its kind
 * and its inactive flag. Hits keep the order the store returned.
 */
#include "assistant/search_source.hpp"

#include "store/search.hpp"
#include "store/tasks.hpp"
#include "util/text.hpp"

namespace tuvo::assistant {

namespace {

// Counted in bytes, not characters.
constexpr std::size_t kSnippet = 160;

std::string snippet_of(const std::string& body) {
  auto text = std::string(trim(body));
  if (text.size() <= kSnippet) return text;
  // Steps back while the cut would fall inside a character: if a three-byte "€" fills bytes 159 to
  // 161, byte 160 is a continuation byte, so the cut moves to 159 and drops the whole sign.
  std::size_t end = kSnippet;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // whole UTF-8
  return text.substr(0, end) + "…";
}

}  // namespace

std::vector<SearchHit> IndexSearch::search(const std::string& user_id, const SearchQuery& query) {
  std::vector<store::SearchKind> kinds;
  if (query.tasks) kinds.push_back(store::SearchKind::Task);
  if (query.notes) kinds.push_back(store::SearchKind::Note);
  if (query.lists) kinds.push_back(store::SearchKind::List);
  if (kinds.empty()) return {};
  return db_.read([&](soci::session& sql) {
    std::vector<SearchHit> out;
    const auto limit = static_cast<int>(query.limit);
    for (const auto& hit : store::search(sql, user_id, query.text, kinds, limit)) {
      switch (hit.kind) {
        case store::SearchKind::Task: {
          // For a task, inactive means completed, and the flag is passed on in the hit.
          if (hit.inactive && !query.include_completed) break;
          // The hit doesn't supply the list and due date, so the task is read too; one that isn't
          // found is skipped.
          const auto task = store::find_task(sql, user_id, hit.id);
          if (!task) break;
          out.push_back(
              {"task", hit.id, hit.title, "", task->task.list_id, task->task.due_at, hit.inactive});
          break;
        }
        case store::SearchKind::Note:
          if (hit.inactive) break;  // archived
          out.push_back(
              {"note", hit.id, hit.title, snippet_of(hit.body), std::nullopt, std::nullopt, false});
          break;
        case store::SearchKind::List:
          if (hit.inactive) break;  // archived
          out.push_back({"list", hit.id, hit.title, "", std::nullopt, std::nullopt, false});
          break;
      }
    }
    return out;
  });
}

}  // namespace tuvo::assistant
