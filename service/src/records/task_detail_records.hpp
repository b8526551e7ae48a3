#pragma once
// The answers of the task editor's sections as JSON: arrays of TaskListMembership, LinkRef,
// TaskRef, LinkedNote, TaskComment and TaskActivity, and the TaskDependencies object.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/response.hpp"
#include "reads/task_details.hpp"
#include "store/task_details.hpp"

namespace tuvo::api {

http::Response memberships_response(const std::vector<store::MembershipRow>& rows);
http::Response link_refs_response(const std::vector<store::TaskLinkRef>& rows);
http::Response task_refs_response(const std::vector<store::TaskLinkRef>& rows);
http::Response linked_notes_response(const std::vector<store::NoteRef>& rows);
http::Response dependencies_response(const reads::TaskDependencies& dependencies);
http::Response comments_response(const std::vector<store::CommentRow>& rows);
http::Response activity_response(const std::vector<store::ActivityRow>& rows);

}  // namespace tuvo::api

namespace tuvo::records {

// The TaskDependencies schema (the other records are described in records/descriptions.cpp).
void add_task_detail_schemas(nlohmann::json& schemas);

}  // namespace tuvo::records
