#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zorbrix::pack {

// Where a statement of the content source stands, for "file:line: message" reports.
struct SourceLocation {
    std::string file;
    int line = 0;

    std::string text() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
};

// Collects every error of one build so that an author sees them all at once; the build writes
// nothing while any error is recorded.
class Diagnostics {
public:
    void error(const SourceLocation& at, const std::string& message) {
        messages_.push_back(at.text() + ": " + message);
    }
    void error(const std::string& message) { messages_.push_back(message); }
    bool ok() const { return messages_.empty(); }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

// Thrown where going on makes no sense (a file that cannot be read); carries the full report line.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zorbrix::pack
