#pragma once
// The answers that are not stored records, written from what their reads put together: the
// board, the dashboard and a project's overview.
#include <nlohmann/json.hpp>

#include "domain/project_overview.hpp"
#include "http/response.hpp"
#include "reads/board.hpp"
#include "reads/dashboard.hpp"

namespace tuvo::api {

// {"tasks": [Task…], "columns": [...], "swimlanes": [...] (when laid out in lanes)}
http::Response board_response(const reads::Board& board);
http::Response dashboard_response(const reads::Dashboard& dashboard);
http::Response project_overview_response(const domain::ProjectCounts& counts);

}  // namespace tuvo::api
