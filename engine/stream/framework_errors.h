#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

// A text that is not a number where one is required: "'%s' is not a valid integer value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// A component (widget) name already used in its container: "A component named %s already exists".
class EComponentError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EComponentError"; }
};

// Range check failure, such as a name table entry beyond the table: "Range check error".
class ERangeError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ERangeError"; }
};

// An error of class Base whose message is the system's own, carrying besides it where in the data
// the reader stopped and why (for tools and logs). Catch it as Base.
template <class Base>
class DetailedError : public Base {
public:
    DetailedError(const std::string& message, std::string detail)
        : Base(message), detail_(std::move(detail)) {}
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};

inline std::string InvalidIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

inline std::string DuplicateComponentMessage(std::string_view name) {
    return "A component named " + std::string(name) + " already exists";
}

inline constexpr const char* kRangeErrorMessage = "Range check error";
inline constexpr const char* kStreamReadErrorMessage = "Stream read error";

}  // namespace zorbrix
