#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/score_store.h"

namespace zorbrix::server {

std::string escapeHtml(std::string_view text);

// The world list as a small self-contained HTML page. E-mail addresses are never shown.
std::string renderTopListPage(const std::string& hall, const std::vector<ScoreEntry>& entries);

}  // namespace zorbrix::server
