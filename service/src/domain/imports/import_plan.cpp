/*
 * Validates a plan and sorts its lists and tasks so that parents precede children, throwing
 * ImportRejected at the first fault. Each group is first indexed from key to position, then every
 * reference is looked up in those indexes, and only then are lists and tasks reordered. That
 * sequence matters: the sort relies on every parent key being present, and the indexes describe
 * the positions before sorting.
 */
#include "domain/imports/import_plan.hpp"

#include <unordered_map>
#include <unordered_set>

namespace tuvo::domain::imports {

namespace {

const std::string& label_of(const ListPlan& list) { return list.name; }
const std::string& label_of(const TaskPlan& task) { return task.title; }

template <class Item>
std::unordered_map<std::string, std::size_t> index_keys(const std::vector<Item>& items,
                                                        const char* what) {
  std::unordered_map<std::string, std::size_t> index;
  index.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].key.empty()) {
      throw ImportRejected(std::string("Every ") + what + " in the file needs an id.");
    }
    // emplace leaves an existing entry alone and reports false, which is how a repeated key is
    // noticed.
    if (!index.emplace(items[i].key, i).second) {
      throw ImportRejected(std::string("Two ") + what + "s in the file share the id \"" +
                           items[i].key + "\".");
    }
  }
  return index;
}

// Parents first, keeping the given order otherwise; throws when a chain of parents loops.
template <class Item>
std::vector<Item> parents_first(std::vector<Item> items,
                                const std::unordered_map<std::string, std::size_t>& index,
                                const char* what, std::size_t max_depth) {
  // Visiting marks entries of the chain being walked now; the whole chain turns Done before the
  // next walk starts. Meeting Visiting therefore means the walk has come back to itself, as with
  // an entry that names itself as parent.
  enum class Mark { None, Visiting, Done };
  std::vector<Mark> marks(items.size(), Mark::None);
  std::vector<std::size_t> order;
  order.reserve(items.size());
  for (std::size_t start = 0; start < items.size(); ++start) {
    if (marks[start] == Mark::Done) continue;
    // Walk up to the first placed ancestor, then place the chain from the top down.
    std::vector<std::size_t> chain;
    std::size_t at = start;
    for (;;) {
      if (marks[at] == Mark::Done) break;
      if (marks[at] == Mark::Visiting) {
        throw ImportRejected(std::string("The ") + what + " \"" + label_of(items[at]) +
                             "\" is nested inside itself.");
      }
      marks[at] = Mark::Visiting;
      chain.push_back(at);
      const auto& parent = items[at].parent_key;
      if (!parent) break;
      at = index.at(*parent);
    }
    // The chain was gathered child first, so it is placed in reverse. For C (in B), B (in A), A,
    // the walk from C collects 0, 1, 2 and the order becomes 2, 1, 0: A, B, C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      marks[*it] = Mark::Done;
      order.push_back(*it);
    }
  }
  std::vector<std::size_t> depth(items.size(), 1);
  std::vector<Item> out;
  out.reserve(items.size());
  for (const auto i : order) {
    // Parents come earlier in the order, so their depth is already final: A, B, C get 1, 2, 3, and
    // a limit of 2 rejects C. The parent key is read before the entry is moved out below, and the
    // parent is reached through its index, not through its moved-from entry.
    if (const auto& parent = items[i].parent_key) depth[i] = depth[index.at(*parent)] + 1;
    if (max_depth > 0 && depth[i] > max_depth) {
      throw ImportRejected(std::string("Lists can be nested at most ") + std::to_string(max_depth) +
                           " levels deep.");
    }
    out.push_back(std::move(items[i]));
  }
  return out;
}

}  // namespace

void check_and_order(ImportPlan& plan, std::size_t max_depth) {
  const auto lists = index_keys(plan.lists, "list");
  const auto statuses = index_keys(plan.statuses, "status");
  const auto tasks = index_keys(plan.tasks, "task");
  for (const auto& list : plan.lists) {
    if (list.parent_key && !lists.count(*list.parent_key)) {
      throw ImportRejected("The list \"" + list.name + "\" is inside a list the file lacks.");
    }
  }
  for (const auto& status : plan.statuses) {
    if (status.list_key && !lists.count(*status.list_key)) {
      throw ImportRejected("The column \"" + status.name + "\" belongs to a list the file lacks.");
    }
  }
  for (const auto& task : plan.tasks) {
    if (task.list_key) {
      const auto it = lists.find(*task.list_key);
      if (it == lists.end()) {
        throw ImportRejected("The task \"" + task.title + "\" is in a list the file lacks.");
      }
      // The stored position is valid here because the lists have not been reordered yet.
      if (plan.lists[it->second].is_folder) {
        throw ImportRejected("The task \"" + task.title +
                             "\" is in a folder; folders hold no "
                             "tasks of their own.");
      }
    }
    if (task.parent_key && !tasks.count(*task.parent_key)) {
      throw ImportRejected("The task \"" + task.title +
                           "\" is a subtask of a task the file "
                           "lacks.");
    }
    if (task.status_key && !statuses.count(*task.status_key)) {
      throw ImportRejected("The task \"" + task.title + "\" has a status the file lacks.");
    }
  }
  // The vectors are moved out for sorting, so a plan whose sorting throws must not be used
  // afterwards. A depth limit of 0 means none, which is what tasks get; statuses keep their given
  // order.
  plan.lists = parents_first(std::move(plan.lists), lists, "list", max_depth);
  plan.tasks = parents_first(std::move(plan.tasks), tasks, "task", 0);
}

}  // namespace tuvo::domain::imports
