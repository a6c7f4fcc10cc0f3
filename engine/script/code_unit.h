#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix {

// A compiled behaviour script: named sections of 32-bit instruction words. The stored form is
// "_CPC", a section count, then (section number, word count, words) records.
inline constexpr std::array<std::uint8_t, 4> kCodeUnitSignature = {'_', 'C', 'P', 'C'};
inline constexpr std::int32_t kCodeSectionCount = 13;

// Variables that TGPCode declares before a unit's own ("SELF", "KERNEL", "MYNATION", "MAP") when
// it has both an owner and a kernel; compiled units address their own variables after these.
inline constexpr std::int32_t kPredeclaredVariables = 4;

// "VAR", "ONCREATE", ... for section numbers 1..13; empty for any other number.
std::string_view codeSectionName(std::int32_t number);
// The number of a section name (exact comparison), or -1.
std::int32_t codeSectionNumber(std::string_view name);

// Variable type codes: 0 is the untyped object reference, 1..7 follow the names of TypeCodeOf.
enum CodeTypeCode : std::int32_t {
    kTypeUntyped = 0,
    kTypeInteger = 1,
    kTypeReal = 2,
    kTypeString = 3,
    kTypeBoolean = 4,
    kTypeChar = 5,
    kTypePhantom = 6,
    kTypeObject = 7,
};
inline constexpr std::int32_t kMaxTypeCode = kTypeObject;

// The 1-based position of the upper-cased name among "INTEGER" ... "TGPOBJECT", or -1.
std::int32_t TypeCodeOf(std::string_view name);
// Bytes of scalar storage a variable of this type has: 4, 8, 1 or 0.
std::int32_t variableStorageSize(std::int32_t typeCode);

struct CodeSection {
    std::int32_t number = 0;
    std::vector<std::int32_t> words;

    bool operator==(const CodeSection&) const = default;
};

// A loaded unit: at most one section per number, in the order their numbers first appeared.
struct CodeUnit {
    std::vector<CodeSection> sections;

    const CodeSection* Find(std::int32_t number) const;
    const CodeSection* Find(std::string_view name) const { return Find(codeSectionNumber(name)); }
    bool operator==(const CodeUnit&) const = default;
};

// Every rejection of a unit, at load or when one is written. what() is the message the engine
// reports for a unit it cannot load; detail() says where and why.
class ECodeUnitFormat : public std::runtime_error {
public:
    explicit ECodeUnitFormat(std::string detail) : std::runtime_error(kMessage), detail_(std::move(detail)) {}
    const std::string& Detail() const { return detail_; }

    static constexpr const char* kMessage = "TGPCode.LoadFromFile (Signature - Erroe)";

private:
    std::string detail_;
};

}  // namespace zorbrix
