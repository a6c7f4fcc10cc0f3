#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix::pack {

// Where a statement of the content source stands, for "file:line: message" reports.
struct SourceLocation {
    std::string file;
    int line = 0;

    std::string Text() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
};

// Text from an archive or a source file as it may reach a terminal: control bytes (and DEL)
// become \xNN, so a damaged name cannot move the cursor or change the terminal's state.
inline std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// Collects the errors of one build so that an author sees them all at once; the build writes
// nothing while any error is recorded. Past kMaxMessages only the count goes on, so a runaway
// source gives a bounded report.
class Diagnostics {
public:
    static constexpr std::size_t kMaxMessages = 100;

    void Error(const SourceLocation& at, const std::string& message) { Add(at.Text() + ": " + message); }
    void Error(const std::string& message) { Add(message); }
    bool Ok() const { return count_ == 0; }
    // The first kMaxMessages errors.
    const std::vector<std::string>& Messages() const { return messages_; }
    // Every error recorded, including those not kept.
    std::size_t Count() const { return count_; }
    std::size_t Suppressed() const { return count_ - messages_.size(); }

private:
    void Add(std::string message) {
        ++count_;
        if (messages_.size() < kMaxMessages) {
            const bool plain = std::none_of(message.begin(), message.end(), [](char c) {
                const auto b = static_cast<unsigned char>(c);
                return b < 0x20 || b == 0x7F;
            });
            messages_.push_back(plain ? std::move(message) : Printable(message));
        }
    }
    std::vector<std::string> messages_;
    std::size_t count_ = 0;
};

// Thrown where going on makes no sense (a file that cannot be read); carries the full report line.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zorbrix::pack
