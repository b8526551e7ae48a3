#pragma once
// What the task editor shows about a task besides its fields (migration 080): the other lists it
// is posted in (`task_list_memberships`), what it waits on (`task_dependencies`), linked notes
// (`task_note_links`), the wikilinks of its description (`task_links`), its comments
// (`task_comments`) and its history (`task_activity`).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

// One list a task is posted in. The home list (the task's own list) is made by the read, with
// `is_primary`; the others are rows.
struct MembershipRow {
  std::string task_id;
  std::string list_id;
  std::string owner_id;
  std::optional<std::string> status_id;
  double position = 0;
  std::string created_at;
  std::string list_name;  // the list's, read with the row
  bool is_primary = false;
};

// A task as a link names it (LinkRef), or one found by title (TaskRef: id and title only).
struct TaskLinkRef {
  std::string id;
  std::string title;
  std::optional<std::string> list_id;
  bool completed = false;
};

// A note linked to a task, or offered for linking (LinkedNote).
struct NoteRef {
  std::string id;
  std::string title;
};

struct CommentRow {
  std::string id;
  std::string task_id;
  std::string owner_id;  // the task's owner
  std::optional<std::string> parent_id;
  std::optional<std::string> author_id;
  std::string author_kind = "user";  // or "tuvo"
  std::string body;
  std::string created_at;
  std::string updated_at;
  // The author's account, read with the row.
  std::optional<std::string> author_display_name;
  std::string author_email;
  std::optional<std::string> author_avatar_url;
};

struct ActivityRow {
  std::string id;
  std::string task_id;
  std::string owner_id;
  std::optional<std::string> actor_id;
  std::string source = "app";
  std::string kind;
  std::string detail;
  std::string changes = "[]";  // JSON array of {field, from, to}
  long long ordinal = 0;  // the task's entries numbered from 0
  std::string created_at;
  // The actor's account, read with the row (nothing when it is gone).
  std::optional<std::string> actor_display_name;
  std::optional<std::string> actor_email;
};

// One wikilink of a description: its label and, when it named an existing task, that task.
struct TaskLinkRow {
  std::string label;
  std::optional<std::string> target_id;
};

// --- Lists a task is posted in ---------------------------------------------------------------

// The rows besides the home list, in the order they were added.
std::vector<MembershipRow> extra_memberships(soci::session& sql, const std::string& owner_id,
                                             const std::string& task_id);
void insert_membership(soci::session& sql, const MembershipRow& row);
void set_membership_status(soci::session& sql, const std::string& task_id,
                           const std::string& list_id, const std::optional<std::string>& status_id);
void delete_membership(soci::session& sql, const std::string& task_id, const std::string& list_id);

// --- What a task waits on ----------------------------------------------------------------------

// The tasks `task_id` waits on, and those waiting on it, oldest link first.
std::vector<TaskLinkRef> dependencies_of(soci::session& sql, const std::string& owner_id,
                                         const std::string& task_id);
std::vector<TaskLinkRef> dependents_of(soci::session& sql, const std::string& owner_id,
                                       const std::string& task_id);
// Whether `from` waits on `to`, directly or through tasks it waits on.
bool waits_on(soci::session& sql, const std::string& owner_id, const std::string& from,
              const std::string& to);
void insert_dependency(soci::session& sql, const std::string& owner_id, const std::string& task_id,
                       const std::string& depends_on_id, const std::string& now);
// Answers whether there was such a row.
bool delete_dependency(soci::session& sql, const std::string& task_id,
                       const std::string& depends_on_id);

// --- Linked notes ------------------------------------------------------------------------------

std::vector<NoteRef> linked_notes(soci::session& sql, const std::string& owner_id,
                                  const std::string& task_id);
// Unarchived notes not linked to the task yet whose title or body contains `text` (without
// regard to case), most recently changed first; every such note when `text` is empty.
std::vector<NoteRef> notes_to_link(soci::session& sql, const std::string& owner_id,
                                   const std::string& task_id, const std::string& text,
                                   std::size_t limit);
// Answers whether the link is new.
bool insert_note_link(soci::session& sql, const std::string& owner_id, const std::string& task_id,
                      const std::string& note_id, const std::string& now);
bool delete_note_link(soci::session& sql, const std::string& task_id, const std::string& note_id);

// --- Wikilinks ---------------------------------------------------------------------------------

// Replaces the task's wikilink rows with these, in this order.
void replace_task_links(soci::session& sql, const std::string& owner_id, const std::string& task_id,
                        const std::vector<TaskLinkRow>& links);
std::vector<TaskLinkRow> task_links_of(soci::session& sql, const std::string& task_id);
// Which of these ids are the owner's tasks.
std::vector<std::string> existing_task_ids(soci::session& sql, const std::string& owner_id,
                                           const std::vector<std::string>& ids);
std::optional<TaskLinkRef> task_link_ref(soci::session& sql, const std::string& owner_id,
                                         const std::string& id);
// The owner's tasks titled `title` (without regard to case), oldest first.
std::vector<TaskLinkRef> tasks_titled(soci::session& sql, const std::string& owner_id,
                                      const std::string& title);
// The tasks whose descriptions link to the task: by its id, or by its title without a target.
std::vector<TaskLinkRef> tasks_linking_to(soci::session& sql, const std::string& owner_id,
                                          const std::string& task_id, const std::string& title);
// Tasks whose title contains `text` (without regard to case; titles starting with it first, open
// before completed, then the most recently changed), or the most recently changed tasks when
// `text` is empty; never `exclude_id`.
std::vector<TaskLinkRef> tasks_matching_title(soci::session& sql, const std::string& owner_id,
                                              const std::string& text,
                                              const std::optional<std::string>& exclude_id,
                                              std::size_t limit);

// --- Comments ----------------------------------------------------------------------------------

// Oldest first.
std::vector<CommentRow> comments_of_task(soci::session& sql, const std::string& owner_id,
                                         const std::string& task_id);
std::optional<CommentRow> find_comment(soci::session& sql, const std::string& task_id,
                                       const std::string& id);
long long comment_count(soci::session& sql, const std::string& task_id);
void insert_comment(soci::session& sql, const CommentRow& row);
// The comment and its replies.
void delete_comment(soci::session& sql, const std::string& task_id, const std::string& id);

// --- History -----------------------------------------------------------------------------------

// The `ordinal` of the task's next entry.
long long next_activity_ordinal(soci::session& sql, const std::string& task_id);
void insert_activity(soci::session& sql, const ActivityRow& row);
// Newest first, at most `limit`.
std::vector<ActivityRow> activity_of_task(soci::session& sql, const std::string& owner_id,
                                          const std::string& task_id, std::size_t limit);

// `text` with "\", "%" and "_" escaped for LIKE … ESCAPE '\', inside "%…%".
std::string contains_pattern(const std::string& text);

}  // namespace tuvo::store
