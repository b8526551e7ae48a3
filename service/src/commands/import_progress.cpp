/*
 * Keeps a table, held in memory and shared by the whole process, of imports that are running or
 * have lately ended, so that one thread can read a count another is advancing. Constructing a
 * handle registers a fresh entry, the import reports through progress(), and the destructor marks
 * the end. A lookup copies the state out. Where both locks are held, the registry's is taken
 * before the entry's own.
 */
#include "commands/import_progress.hpp"

#include <chrono>
#include <map>
#include <mutex>

namespace tuvo::commands {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kKeptAfterEnd = std::chrono::seconds(60);
constexpr std::size_t kMaxTracked = 10000;

class Tracked final : public ImportProgress {
 public:
  void phase(std::string name, std::size_t total) override {
    std::lock_guard lock(mutex_);
    view_.phase = std::move(name);
    view_.total = total;
    view_.done = 0;
  }
  void advance(std::size_t count) override {
    std::lock_guard lock(mutex_);
    view_.done += count;
  }
  void end(bool succeeded) {
    std::lock_guard lock(mutex_);
    view_.phase = succeeded ? "done" : "failed";
    // Success shows a full count even if some items were never advanced; a failure at 40 of 100
    // stays at 40.
    if (succeeded) view_.done = view_.total;
    ended_ = Clock::now();
  }
  ImportProgressView view() const {
    std::lock_guard lock(mutex_);
    return view_;
  }
  bool expired(Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    return ended_ && now - *ended_ > kKeptAfterEnd;
  }

 private:
  mutable std::mutex mutex_;
  ImportProgressView view_{"checking", 0, 0};
  std::optional<Clock::time_point> ended_;
};

class Untracked final : public ImportProgress {
 public:
  void phase(std::string, std::size_t) override {}
  void advance(std::size_t) override {}
};

std::mutex registry_mutex;
std::map<std::string, std::shared_ptr<Tracked>>& registry() {
  static std::map<std::string, std::shared_ptr<Tracked>> entries;
  return entries;
}

// A registered import id can't contain a newline, so the last newline in a key marks where the
// user id ends.
std::string key_of(const std::string& user_id, const std::string& import_id) {
  return user_id + "\n" + import_id;
}

}  // namespace

bool valid_import_id(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (const char c : id) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

ImportProgressHandle::ImportProgressHandle(const std::string& user_id,
                                           const std::string& import_id) {
  if (!valid_import_id(import_id)) {
    progress_ = std::make_shared<Untracked>();
    return;
  }
  auto tracked = std::make_shared<Tracked>();
  key_ = key_of(user_id, import_id);
  std::lock_guard lock(registry_mutex);
  auto& entries = registry();
  const auto now = Clock::now();
  // The one place where entries leave the map. A running import has no end time and so never
  // expires.
  for (auto it = entries.begin(); it != entries.end();) {
    it = it->second->expired(now) ? entries.erase(it) : std::next(it);
  }
  if (entries.size() >= kMaxTracked) {
    progress_ = std::make_shared<Untracked>();
    // The destructor casts to Tracked whenever the key is set, so the key must be empty for an
    // Untracked.
    key_.clear();
    return;
  }
  // Reusing an id replaces the entry; an earlier handle still owns and ends its own object, which
  // lookups no longer reach.
  entries[key_] = tracked;
  progress_ = std::move(tracked);
}

ImportProgressHandle::~ImportProgressHandle() {
  if (key_.empty()) return;
  std::static_pointer_cast<Tracked>(progress_)->end(succeeded_);
}

void ImportProgressHandle::succeeded() { succeeded_ = true; }

std::optional<ImportProgressView> import_progress(const std::string& user_id,
                                                  const std::string& import_id) {
  std::lock_guard lock(registry_mutex);
  const auto& entries = registry();
  const auto it = entries.find(key_of(user_id, import_id));
  if (it == entries.end()) return std::nullopt;
  return it->second->view();
}

}  // namespace tuvo::commands
