#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace zorbrix {

// Where the units of one kernel report their failures: the program log's writer (tag, message).
// Each unit is reported once, however many objects run it and however often they fail, so a bad
// script cannot flood the log.
class TScriptReports {
public:
    using Sink = std::function<void(std::string_view tag, std::string_view message)>;

    explicit TScriptReports(Sink sink = {}) : sink_(std::move(sink)) {}

    // Passes the report on unless the unit has been reported before; true when it was passed.
    bool Report(std::string_view unit, std::string_view tag, std::string_view message) {
        if (!reported_.emplace(unit).second) {
            return false;
        }
        if (sink_) {
            sink_(tag, message);
        }
        return true;
    }
    bool WasReported(std::string_view unit) const {
        return reported_.find(std::string(unit)) != reported_.end();
    }
    std::size_t ReportedCount() const { return reported_.size(); }

private:
    Sink sink_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace zorbrix
