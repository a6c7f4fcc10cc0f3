#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

class EDirectXError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EDirectXError"; }
};

class EDirectSoundError : public EDirectXError {
public:
    using EDirectXError::EDirectXError;
    const char* ClassName() const noexcept override { return "EDirectSoundError"; }
};

class EDirectSoundBufferError : public EDirectXError {
public:
    using EDirectXError::EDirectXError;
    const char* ClassName() const noexcept override { return "EDirectSoundBufferError"; }
};

// Result codes of the sound layer, in the numbering its callers and messages know.
inline constexpr std::int32_t kDSOk = 0;
inline constexpr std::int32_t kDSErrNoInterface = static_cast<std::int32_t>(0x80004002u);
inline constexpr std::int32_t kDSErrGeneric = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kDSErrOutOfMemory = static_cast<std::int32_t>(0x8007000Eu);
inline constexpr std::int32_t kDSErrInvalidParam = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t kDSErrBadFormat = static_cast<std::int32_t>(0x88780064u);
inline constexpr std::int32_t kDSErrNoDriver = static_cast<std::int32_t>(0x88780078u);
inline constexpr std::int32_t kDSErrBufferLost = static_cast<std::int32_t>(0x88780096u);

// The text of a result code; "Unrecognized Error" for codes without one.
const char* DirectSoundResultText(std::int32_t result);
// "%s: %s" of a step's text and the result's text.
std::string DirectSoundErrorMessage(std::string_view step, std::int32_t result);
// "%s cannot be made" for a step of device creation.
std::string CannotBeMadeMessage(std::string_view what);

// The message of a wave that cannot be read, stored exactly as the program has always shown it.
inline constexpr const char* kWaveLoadFailedMessage = "Неаозможно загрузить Звук из потока";
inline constexpr const char* kWaveDataShortMessage = "EOF beim Lesen der Audiodaten";
inline constexpr const char* kBufferOwnerMessage =
    "Only TDirectSound class child may act as a TDirectSoundBuffer object owner.";

}  // namespace zorbrix
