/*
 * Loads the list of offered files once, at construction, and then answers queries from memory.
 * Each catalog line is trimmed, split, checked for its text and file name, and matched with a real
 * file before it joins the offers; a line that fails a step is reported, if the caller asked for
 * problems, and skipped. Queries filter the stored offers and format the matches, so later changes
 * on disk are not seen by an existing object.
 */
#include "server/update_catalog.h"

#include <fstream>
#include <system_error>

#include "server/request_checks.h"

namespace zorbrix::server {
namespace {

// Strips every byte up to and including the blank, so tabs and other control characters go too.
// The unsigned cast matters where char is signed: UTF-8 bytes above 0x7F would be negative and be
// cut off. Text of blanks only gives an empty string.
std::string trimmed(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') {
        --e;
    }
    return s.substr(b, e - b);
}

std::string blanksAsUnderscores(std::string s) {
    for (char& c : s) {
        if (c == ' ') {
            c = '_';
        }
    }
    return s;
}

// Every field must be ended by "||", the last one included: for two fields "a||b||" succeeds and
// "a||b" fails. Text after the last wanted separator is ignored. On failure the vector holds the
// fields found so far, so use it only after true.
bool splitFields(const std::string& line, std::vector<std::string>& fields, std::size_t wanted) {
    fields.clear();
    std::size_t start = 0;
    while (fields.size() < wanted) {
        std::size_t bar = line.find("||", start);
        if (bar == std::string::npos) {
            return false;
        }
        fields.push_back(trimmed(line.substr(start, bar - start)));
        start = bar + 2;
    }
    return true;
}

}  // namespace

UpdateCatalog::UpdateCatalog(std::filesystem::path updatesDir, std::vector<std::string>* problems)
    : filesDir_(updatesDir / "files") {
    std::ifstream in(updatesDir / "catalog.txt");
    std::string line;
    int number = 0;
    std::vector<std::string> f;
    // Captures the line counter by reference, so each message carries the number of the line being
    // read at that moment.
    auto report = [&](const std::string& what) {
        if (problems) {
            problems->push_back("catalog.txt:" + std::to_string(number) + ": " + what);
        }
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string t = trimmed(line);
        if (t.empty() || t.front() == '#') {
            continue;
        }
        if (!splitFields(t, f, 9)) {
            report("expected nine fields each ended by \"||\"");
            continue;
        }
        OfferedUpdate u{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], 0};
        bool clean = true;
        for (const auto& field : f) {
            // A single '|' is refused too, because it would blend with the separators when the
            // field is sent out again. "a|||b||" splits into "a" and "|b", and the second field is
            // caught here.
            clean = clean && isCleanText(field) && field.find('|') == std::string::npos;
        }
        if (!clean) {
            report("a field holds control characters, '|' or bad UTF-8");
            continue;
        }
        if (!isServableFileName(u.fileName)) {
            report("file name \"" + u.fileName + "\" is not a plain file name");
            continue;
        }
        // The error_code overload reports trouble without throwing, so one bad entry costs only
        // its own line.
        std::error_code ec;
        auto path = filesDir_ / u.fileName;
        if (!std::filesystem::is_regular_file(path, ec)) {
            report("file \"" + u.fileName + "\" is missing from updates/files");
            continue;
        }
        u.size = std::filesystem::file_size(path, ec);
        offers_.push_back(std::move(u));
    }
}

std::vector<std::string> UpdateCatalog::LinesFor(const std::string& product, const std::string& version,
                                                 const std::string& language,
                                                 const std::string& publicHost) const {
    std::vector<std::string> lines;
    // Both sides are folded the same way, so "My Game" in the catalog matches "My_Game" in a
    // query. Version and language must match exactly unless the offer holds "*".
    std::string wantedProduct = blanksAsUnderscores(product);
    for (const auto& u : offers_) {
        if (blanksAsUnderscores(u.product) != wantedProduct) {
            continue;
        }
        if (u.forVersion != "*" && u.forVersion != version) {
            continue;
        }
        if (u.language != "*" && u.language != language) {
            continue;
        }
        lines.push_back(u.fileName + "||" + u.displayName + "||" + u.component + "||" + u.componentVersion +
                        "||" + u.category + "||" + u.price + "||" + publicHost + "/updates/||" +
                        std::to_string(u.size) + "||");
    }
    return lines;
}

}  // namespace zorbrix::server
