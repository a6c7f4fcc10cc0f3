#pragma once

#include <string>
#include <utility>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

// A variable could not be read: "SetAsVariant".
class ECodeVariable : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "ECodeVariable"; }
};

// An instruction of a running unit failed. The message is the group's ("TGPPHANTOM_CLASS_EXE",
// "TGPOBJECT_CLASS_EXE"); Cause keeps the class and message of the failure inside, for the log.
class ERunCPC : public Exception {
public:
    ERunCPC(const std::string& message, std::string cause) : Exception(message), cause_(std::move(cause)) {}
    const char* ClassName() const noexcept override { return "ERunCPC"; }
    const std::string& Cause() const { return cause_; }

private:
    std::string cause_;
};

// The silent abort: it ends what is running and is never shown or logged.
class EAbort : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EAbort"; }
};

inline constexpr const char* kPhantomGroupError = "TGPPHANTOM_CLASS_EXE";
inline constexpr const char* kObjectGroupError = "TGPOBJECT_CLASS_EXE";
inline constexpr const char* kVariableReadError = "SetAsVariant";
inline constexpr const char* kRepeatedNameError = "Repeated name";

}  // namespace zorbrix
