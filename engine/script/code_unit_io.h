#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/code_unit.h"
#include "engine/stream/byte_reader.h"

namespace zorbrix {

// Reads a stored unit and verifies every section, so that running it needs no further checks:
// every instruction is complete within its section, every name is 0..257 bytes, and every
// variable an instruction names lies below predeclared + the unit's own DeclareVar count.
// A record whose section number is outside 1..13 is read and dropped; a number that occurs
// again replaces the words of the earlier record. Throws ECodeUnitFormat. Bytes after the last
// record are not looked at (in an archive the next item follows).
CodeUnit readCodeUnit(ByteReader& in, std::int32_t predeclaredVariables = kPredeclaredVariables);
CodeUnit readCodeUnit(std::span<const std::uint8_t> data,
                      std::int32_t predeclaredVariables = kPredeclaredVariables);

// Verifies an already loaded unit as readCodeUnit does.
void verifyCodeUnit(const CodeUnit& unit, std::int32_t predeclaredVariables = kPredeclaredVariables);

// The stored form of a unit. Throws ECodeUnitFormat for a unit that readCodeUnit would reject
// or change: a section number outside 1..13 or used twice, or a section that does not verify.
std::vector<std::uint8_t> writeCodeUnit(const CodeUnit& unit,
                                        std::int32_t predeclaredVariables = kPredeclaredVariables);

// The "Code_Unit" entry of a script file name: its file-name part with the four characters from
// its first "." removed ("Scripts/Ball.cpc" gives "Ball").
std::string codeUnitEntryName(std::string_view mdName);

// A text listing of a unit, one section header and one line per instruction, for tools.
std::string dumpCodeUnit(const CodeUnit& unit);

}  // namespace zorbrix
