/*
 * Builds the top list page as one HTML string, from the head with its inline style down to the
 * closing tags. The body holds either a placeholder paragraph for an empty list or a table with
 * one row per entry. Text values pass through the escaping helper as they are appended, while
 * place and score are numbers and go in directly.
 */
#include "server/top_list_page.h"

namespace zorbrix::server {

// Works byte by byte, so multi-byte UTF-8 passes through unchanged: its bytes never equal one of
// the five ASCII characters replaced here. "a<b" becomes "a&lt;b". Escape a value once only, since
// a second pass would turn "&lt;" into "&amp;lt;".
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string renderTopListPage(const std::string& hall, const std::vector<ScoreEntry>& entries) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>Zorbrix world top list</title>\n<style>"
        "body{background:#0b1030;color:#dfe8ff;font-family:'Liberation Sans',Arial,sans-serif;margin:2em}"
        "h1{color:#6ff0ff;font-weight:normal}table{border-collapse:collapse;min-width:40em}"
        "th{color:#ffbf40;text-align:left;border-bottom:1px solid #3a6fa0;padding:.3em .8em}"
        "td{padding:.25em .8em;border-bottom:1px solid #1c2650}td.score,td.place{text-align:right}"
        "</style></head>\n<body><h1>Zorbrix world top list</h1>\n";
    page += "<p>Hall: " + escapeHtml(hall) + "</p>\n";
    if (entries.empty()) {
        page += "<p id=\"empty\">No results yet.</p>\n";
    } else {
        page +=
            "<table id=\"toplist\"><tr><th>Place</th><th>Score</th><th>Rank</th><th>Difficulty</th>"
            "<th>Medals</th><th>Levels</th><th>Date</th></tr>\n";
        // The place is just the position in the vector, so the caller's order is the ranking and
        // equal scores get different places.
        int place = 0;
        for (const auto& e : entries) {
            ++place;
            page += "<tr><td class=\"place\">" + std::to_string(place) + "</td><td class=\"score\">" +
                    std::to_string(e.score) + "</td><td>" + escapeHtml(e.rank) + "</td><td>" +
                    escapeHtml(e.difficulty) + "</td><td>" + escapeHtml(e.medals) + "</td><td>" +
                    escapeHtml(e.subject) + "</td><td>" + escapeHtml(e.postedAt) + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += "</body></html>\n";
    return page;
}

}  // namespace zorbrix::server
