#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/stream/data_stream.h"

namespace zorbrix {

class TGPResource;

// Configuration records of the content archive's "Cfg" section. Each item holds a 24-byte
// record header and the body, and keeps its size when the game writes it back in place.
inline constexpr std::string_view kConfigSection = "Cfg";
inline constexpr std::string_view kConfigStreamItem = "DataStream";
inline constexpr std::string_view kGameOptionsItem = "GPCfg";
inline constexpr std::string_view kKeyAssignItem = "KeyAssignList";
inline constexpr std::string_view kKeyChangeMouseItem = "KeyChange_Mouse";
inline constexpr std::string_view kKeyChangeJoystickItem = "KeyChange_Joystick";

// The options record (40 bytes).
struct TGameOptions {
    static constexpr std::size_t kSize = 40;

    bool KeyboardEnabled = true;  // written; the game ignores it when reading
    bool MouseControl = true;
    bool JoystickEnabled = false;
    bool SoundOn = true;
    // Hundredths of a decibel: 0 loudest, -2000 at the slider's minimum.
    std::int32_t SoundVolume = -200;
    bool MusicOn = true;
    // 0 to 65535 (65534 at the slider's maximum).
    std::int32_t MusicVolume = 26106;
    // The difficulty a new game starts at, 1 to 3; 0 (as in a record of a build without it) or
    // any other value means 1. Kept in the first of the reserved bytes.
    std::uint8_t Difficulty = 0;

    // nullopt unless Body is exactly 40 bytes.
    static std::optional<TGameOptions> Read(std::span<const std::uint8_t> body);
    std::array<std::uint8_t, kSize> Write() const;
    bool operator==(const TGameOptions&) const = default;
};

// Input states the input component reports: 0 up, 1 down, 2 left, 3 right, buttons 4..35.
inline constexpr std::size_t kInputStateCount = 36;
inline constexpr std::size_t kKeysPerState = 3;

// The keyboard's key assignment table (432 bytes): three int32 virtual-key codes per input
// state, 0 for none. The game uses only the first code of a state.
struct TKeyAssignTable {
    static constexpr std::size_t kSize = kInputStateCount * kKeysPerState * 4;

    std::array<std::array<std::int32_t, kKeysPerState>, kInputStateCount> Codes{};

    // All zero but the first codes of states 0..22: Up, Down, Left, Right, Space, Shift, P, F8,
    // F10, F12, F9, -, -, F7, Esc, F1, Enter, 1, -, -, 8, 9, 7.
    static TKeyAssignTable Defaults();
    std::int32_t FirstKey(std::size_t state) const { return state < kInputStateCount ? Codes[state][0] : 0; }

    static std::optional<TKeyAssignTable> Read(std::span<const std::uint8_t> body);
    std::array<std::uint8_t, kSize> Write() const;
    bool operator==(const TKeyAssignTable&) const = default;
};

// The first key of each state in the default table.
inline constexpr std::array<std::int32_t, 23> kDefaultFirstKeys = {
    38, 40, 37, 39, 32, 16, 80, 119, 121, 123, 120, 0, 0, 118, 27, 112, 13, 49, 0, 0, 56, 57, 55};

// "KeyChange_Mouse" and "KeyChange_Joystick": 36 reserved bytes, by default 0, 1, ..., 35.
struct TKeyChange {
    static constexpr std::size_t kSize = 36;

    std::array<std::uint8_t, kSize> Bytes = Defaults();

    static std::optional<TKeyChange> Read(std::span<const std::uint8_t> body);
    std::array<std::uint8_t, kSize> Write() const { return Bytes; }
    bool operator==(const TKeyChange&) const = default;

private:
    static constexpr std::array<std::uint8_t, kSize> Defaults() {
        std::array<std::uint8_t, kSize> b{};
        for (std::size_t i = 0; i < kSize; ++i) {
            b[i] = static_cast<std::uint8_t>(i);
        }
        return b;
    }
};

// The item bytes of a record: its header (checksum flag set) followed by Body.
std::vector<std::uint8_t> ConfigItemBytes(std::span<const std::uint8_t> body);
// The five "Cfg" items with their default contents, in the order the game writes them:
// "DataStream" (the 16-byte stream header), "GPCfg", "KeyAssignList", "KeyChange_Mouse",
// "KeyChange_Joystick".
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> DefaultConfigItems();

// Reads the record of "Cfg"/Item through Stream into Body: true only when the item exists, its
// record header is good, its body size equals Body's size and its checksum matches; Body is
// untouched otherwise.
bool ReadConfigRecord(TGPResource& archive, TDataStream& stream, std::string_view item,
                      std::span<std::uint8_t> body);
// Rewrites the record of "Cfg"/Item in place when the item exists, has room for the record before
// the next item starts and holds a record of the same body size; false (nothing written) otherwise.
bool WriteConfigRecord(TGPResource& archive, TDataStream& stream, std::string_view item,
                       std::span<const std::uint8_t> body);

}  // namespace zorbrix
