#pragma once
// What the task editor reads about one of the user's tasks besides its fields (each answers 404
// for a task that is not the user's): the lists it is posted in, what it waits on and what waits
// on it, the tasks its description links to and those linking to it, linked notes, its comments
// as threads, and its history.
#include <optional>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "store/task_details.hpp"

namespace tuvo::reads {

// A task is in at most this many lists, its home list included.
inline constexpr std::size_t kMaxTaskLists = 5;

// The home list first (`is_primary`), then the others in the order they were added; nothing for
// a task in no list.
std::vector<store::MembershipRow> task_memberships(soci::session& sql, const std::string& user_id,
                                                   const std::string& task_id);

struct TaskDependencies {
  std::vector<store::TaskLinkRef> dependencies;  // what the task waits on
  std::vector<store::TaskLinkRef> dependents;    // what waits on it
  bool blocked = false;                          // a task it waits on is open
};
TaskDependencies task_dependencies(soci::session& sql, const std::string& user_id,
                                   const std::string& task_id);

// The tasks the description's wikilinks name, each once, in text order: a link's target task
// when it names one, else the oldest task with the link's label as its title; broken links are
// left out.
std::vector<store::TaskLinkRef> task_links(soci::session& sql, const std::string& user_id,
                                           const std::string& task_id);
// The tasks whose descriptions link to this one.
std::vector<store::TaskLinkRef> task_backlinks(soci::session& sql, const std::string& user_id,
                                               const std::string& task_id);

std::vector<store::NoteRef> task_notes(soci::session& sql, const std::string& user_id,
                                       const std::string& task_id);

// Every top-level comment, oldest first, each followed by its replies, oldest first.
std::vector<store::CommentRow> comment_thread(soci::session& sql, const std::string& user_id,
                                              const std::string& task_id);

// Newest first.
inline constexpr std::size_t kActivityShown = 200;
std::vector<store::ActivityRow> task_activity(soci::session& sql, const std::string& user_id,
                                              const std::string& task_id);

}  // namespace tuvo::reads
