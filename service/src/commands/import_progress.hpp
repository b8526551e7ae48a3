#pragma once
// How far a long import has come, for the page that waits for it: the client names its import
// with an id of its own ("x-import-id") and asks for the count while the import runs. Kept in
// this instance's memory only, for a minute after the import ends; another instance behind the
// same database knows nothing of it (the page then simply shows no count).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace tuvo::commands {

struct ImportProgressView {
  std::string phase;  // "checking", "writing", "done" or "failed"
  std::size_t done = 0;
  std::size_t total = 0;
};

class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void phase(std::string name, std::size_t total) = 0;
  virtual void advance(std::size_t count = 1) = 0;
};

// The progress of one import; a no-op when `import_id` is empty or not a valid id. Ends ("done",
// or "failed" when dropped before) with the returned handle.
class ImportProgressHandle {
 public:
  ImportProgressHandle(const std::string& user_id, const std::string& import_id);
  ~ImportProgressHandle();
  ImportProgressHandle(const ImportProgressHandle&) = delete;
  ImportProgressHandle& operator=(const ImportProgressHandle&) = delete;

  ImportProgress& progress() { return *progress_; }
  void succeeded();

 private:
  std::shared_ptr<ImportProgress> progress_;
  std::string key_;
  bool succeeded_ = false;
};

std::optional<ImportProgressView> import_progress(const std::string& user_id,
                                                  const std::string& import_id);

// An id the client may give: 1 to 64 letters, digits and "-".
bool valid_import_id(const std::string& id);

}  // namespace tuvo::commands
