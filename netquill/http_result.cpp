/*
 * Reads a code and an optional value from the first line of a server reply by cutting it at
 * blanks.
 */
#include "netquill/http_result.h"

#include <string>

#include "netquill/text_rules.h"

namespace zorbrix::netquill {
namespace {

std::string withoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool ParseResult(std::string_view text, THTTPResult& result) {
    result.Code = -1;
    result.Value = -1;
    auto lines = splitLines(text);
    if (lines.empty()) {
        return false;
    }
    const std::string& line = lines.front();
    if (line.find("result code ") == std::string::npos) {
        return false;
    }
    // The marker is expected at the start; the first 12 characters are dropped wherever it is.
    std::string_view rest = std::string_view(line).substr(line.size() < 12 ? line.size() : 12);
    // For "result code 7 12 ok" the rest is "7 12 ok", so the code is "7" and the value "12".
    // Without a blank the whole rest is the code.
    std::size_t blank = rest.find(' ');
    std::string codeText = withoutBlanks(rest.substr(0, blank));
    std::string valueText;
    if (blank != std::string_view::npos) {
        std::string_view after = rest.substr(blank + 1);
        valueText = withoutBlanks(after.substr(0, after.find(' ')));
    }
    // Only text that starts with a digit is tried, so "-5" leaves Value at -1.
    if (!valueText.empty() && valueText[0] >= '0' && valueText[0] <= '9') {
        if (auto v = toInteger(valueText)) {
            result.Value = *v;
        }
    }
    auto code = toInteger(codeText);
    // Value may already be filled when this returns false, so callers must look at the result
    // first.
    if (!code) {
        return false;
    }
    result.Code = *code;
    return true;
}

}  // namespace zorbrix::netquill
