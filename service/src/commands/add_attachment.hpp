#pragma once
// Attaching a file to one of the signed-in user's tasks: the file is decoded and checked (size
// limit, an allowed kind whose bytes match its declared type), kept by its hash in the data
// folder, and recorded with its preview (when the client sent a usable one) and its image size.
// Publishes "tasks" (the task's attachment count changed).
#include <optional>
#include <string>
#include <string_view>

#include "api_core/context.hpp"
#include "store/attachments.hpp"

namespace tuvo::api {

struct AttachmentUpload {
  std::optional<std::string_view> file_name;
  std::string_view mime_type;
  std::string_view data;  // a base64 data URL, or bare base64
  std::optional<std::string_view> thumb_data;
  std::optional<std::string_view> thumb_mime_type;
  std::optional<long long> width;
  std::optional<long long> height;
};

// Answers the new row (its addresses not yet signed). 404 for a task that is not the user's,
// 413 for a file above the limit, 415 for a kind that may not be attached or bytes that are not
// what the type says, 400 for a body that is not a file.
store::AttachmentRow add_attachment(Context& ctx, const std::string& task_id,
                                    const AttachmentUpload& upload);

// "This file is too large: attachments can be at most 25 MB."
std::string file_too_large_message(std::size_t limit);

// Previews larger than this are not kept (the client's are a few kilobytes).
inline constexpr std::size_t kMaxPreviewBytes = 2 * 1024 * 1024;

}  // namespace tuvo::api
