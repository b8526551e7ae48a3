/*
 * Turns rows about one task into JSON text and wraps that text in an HTTP response. The list
 * answers share one template, which opens an object per row, writes the fields named by the
 * record's description, and then lets a callback append keys the description does not cover. The
 * dependencies answer is an object with two arrays and a flag, so it is written separately, and
 * its schema further down must be kept in step with it by hand.
 */
#include "records/task_detail_records.hpp"

#include "api_core/json_writer.hpp"
#include "records/descriptions.hpp"
#include "records/record_json.hpp"
#include "records/task_records.hpp"

namespace tuvo::api {

namespace {

// The callback runs while the row's object is still open. It must append whole key and value pairs
// and close whatever it opens, or the end_object below closes the wrong level.
template <class Row, class Extra>
http::Response array_response(const records::Record<Row>& record, const std::vector<Row>& rows,
                              Extra&& extra) {
  // Allows 160 characters per row plus 2 for the brackets: 10 rows give 1602, and no rows give 2,
  // the length of an empty array.
  JsonWriter out(rows.size() * 160 + 2);
  out.begin_array();
  for (const auto& row : rows) {
    out.begin_object();
    records::write_fields(out, record, row);
    extra(out, row);
    out.end_object();
  }
  out.end_array();
  return json_text(out.take());
}

template <class Row>
http::Response array_response(const records::Record<Row>& record, const std::vector<Row>& rows) {
  return array_response(record, rows, [](JsonWriter&, const Row&) {});
}

// Writes the array as a value inside a larger document, so the caller must have written its key
// first.
void write_link_refs(JsonWriter& out, const std::vector<store::TaskLinkRef>& rows) {
  out.begin_array();
  for (const auto& row : rows) {
    out.begin_object();
    records::write_fields(out, records::link_ref_description(), row);
    out.end_object();
  }
  out.end_array();
}

}  // namespace

http::Response memberships_response(const std::vector<store::MembershipRow>& rows) {
  return array_response(records::membership_description(), rows);
}

http::Response link_refs_response(const std::vector<store::TaskLinkRef>& rows) {
  return array_response(records::link_ref_description(), rows);
}

// Takes the same row type as link_refs_response; the description alone decides which shape the
// client sees.
http::Response task_refs_response(const std::vector<store::TaskLinkRef>& rows) {
  return array_response(records::task_ref_description(), rows);
}

http::Response linked_notes_response(const std::vector<store::NoteRef>& rows) {
  return array_response(records::linked_note_description(), rows);
}

http::Response dependencies_response(const reads::TaskDependencies& dependencies) {
  JsonWriter out(1024);
  out.begin_object();
  out.key("dependencies");
  write_link_refs(out, dependencies.dependencies);
  out.key("dependents");
  write_link_refs(out, dependencies.dependents);
  out.key("blocked").boolean(dependencies.blocked);
  out.end_object();
  return json_text(out.take());
}

http::Response comments_response(const std::vector<store::CommentRow>& rows) {
  return array_response(records::comment_description(), rows,
                        [](JsonWriter& out, const store::CommentRow& row) {
                          out.key("author").begin_object();
                          // A comment without an author id gets an empty string here, while a
                          // missing display name or avatar becomes null.
                          out.key("id").string(row.author_id.value_or(""));
                          out.key("displayName").string_or_null(row.author_display_name);
                          out.key("email").string(row.author_email);
                          out.key("avatarUrl").string_or_null(row.author_avatar_url);
                          out.end_object();
                        });
}

http::Response activity_response(const std::vector<store::ActivityRow>& rows) {
  return array_response(records::activity_description(), rows,
                        [](JsonWriter& out, const store::ActivityRow& row) {
                          // The key goes out before the check, so every entry has an actor.
                          // Without an email the actor is null even if a display name is present,
                          // and the early return leaves only this callback, so the row's object is
                          // still closed.
                          out.key("actor");
                          if (!row.actor_email) {
                            out.null();
                            return;
                          }
                          out.begin_object();
                          out.key("displayName").string_or_null(row.actor_display_name);
                          out.key("email").string(*row.actor_email);
                          out.end_object();
                        });
}

}  // namespace tuvo::api

namespace tuvo::records {

// The adjacent literals join into one JSON text, and parse throws if that text is malformed. The
// LinkRef references are plain strings at this point, so the order of registration does not
// matter.
void add_task_detail_schemas(nlohmann::json& schemas) {
  schemas["TaskDependencies"] = nlohmann::json::parse(
      R"({"type":"object","required":["dependencies","dependents","blocked"],"properties":{)"
      R"("dependencies":{"type":"array","items":{"$ref":"#/components/schemas/LinkRef"}},)"
      R"("dependents":{"type":"array","items":{"$ref":"#/components/schemas/LinkRef"}},)"
      R"("blocked":{"type":"boolean"}}})");
}

}  // namespace tuvo::records
