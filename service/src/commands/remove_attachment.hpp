#pragma once
// Removing one of the signed-in user's attachments; its file goes too when no other attachment
// keeps the same bytes. Publishes "tasks". 404 for an attachment that is not the user's.
#include <string>

#include "api_core/context.hpp"

namespace tuvo::api {

void remove_attachment(Context& ctx, const std::string& attachment_id);

}  // namespace tuvo::api
