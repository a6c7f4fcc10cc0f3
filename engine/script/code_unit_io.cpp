/*
 * Loads, checks, stores and prints compiled units. readCodeUnit parses the signature and the
 * section records, then verifyCodeUnit decodes every section and checks its variable indices;
 * writeCodeUnit runs the same verification before producing bytes. Both directions need the same
 * predeclared variable count, since it shifts the range of valid indices. Format errors are thrown
 * as ECodeUnitFormat, whose detail gives a byte offset for the container or a section and word for
 * the code inside it.
 */
#include "engine/script/code_unit_io.h"

#include <algorithm>

#include "engine/script/code_instruction.h"
#include "engine/stream/byte_writer.h"

namespace zorbrix {

namespace {

// Each record starts with a section number and a word count, 4 bytes each.
constexpr std::size_t kRecordHeadBytes = 8;

[[noreturn]] void reject(const ByteReader& in, std::string_view why) {
    throw ECodeUnitFormat("offset " + std::to_string(in.AbsolutePosition()) + ": " + std::string(why));
}

std::int32_t countDeclarations(std::span<const CodeInstruction> code) {
    return static_cast<std::int32_t>(std::count_if(
        code.begin(), code.end(), [](const CodeInstruction& i) { return i.op == CodeOp::DeclareVar; }));
}

std::string sectionLabel(const CodeSection& s) {
    const std::string_view name = codeSectionName(s.number);
    return name.empty() ? "section " + std::to_string(s.number) : "section " + std::string(name);
}

}  // namespace

// Works in two passes because an instruction may name a variable that a later section declares.
// The first pass decodes everything and adds up the declarations, the second checks indices
// against the total. With 4 predeclared variables and 3 DeclareVar instructions the bound is 7, so
// indices 0 to 6 pass. The sum is 64-bit and clamped afterwards, so it cannot overflow.
void verifyCodeUnit(const CodeUnit& unit, std::int32_t predeclaredVariables) {
    std::vector<std::vector<CodeInstruction>> decoded;
    decoded.reserve(unit.sections.size());
    std::int64_t limit = predeclaredVariables;
    for (const CodeSection& s : unit.sections) {
        try {
            decoded.push_back(decodeSection(s.words));
        } catch (const ECodeUnitFormat& e) {
            throw ECodeUnitFormat(sectionLabel(s) + ", " + e.Detail());
        }
        limit += countDeclarations(decoded.back());
    }
    // No variable outside this bound can exist when an instruction runs; one inside it may still
    // be missing at that moment, which the variable list reports as its index error.
    const auto bound = static_cast<std::int32_t>(std::min<std::int64_t>(limit, INT32_MAX));
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        try {
            checkOperands(decoded[i], bound);
        } catch (const ECodeUnitFormat& e) {
            throw ECodeUnitFormat(sectionLabel(unit.sections[i]) + ", " + e.Detail());
        }
    }
}

CodeUnit readCodeUnit(ByteReader& in, std::int32_t predeclaredVariables) {
    const auto signature = in.Bytes(kCodeUnitSignature.size(), "signature");
    // Failed is tested first, because comparing an empty range with std::equal would report a
    // match.
    if (in.Failed() || !std::equal(signature.begin(), signature.end(), kCodeUnitSignature.begin())) {
        reject(in, "no \"_CPC\" signature");
    }
    const std::int32_t count = in.I32("section count");
    if (in.Failed()) {
        reject(in, "section count cut short");
    }
    // Even empty sections need a record head, so 3 sections need at least 24 more bytes. The
    // product is taken in 64 bits to keep a large count from wrapping.
    if (count < 0 || static_cast<std::uint64_t>(count) * kRecordHeadBytes > in.Remaining()) {
        reject(in, "section count " + std::to_string(count) + " does not fit the data");
    }
    CodeUnit unit;
    for (std::int32_t r = 0; r < count; ++r) {
        const std::int32_t number = in.I32("section number");
        const std::int32_t words = in.I32("word count");
        if (in.Failed()) {
            reject(in, "section record cut short");
        }
        // Must come before the vector is sized, so that a false word count cannot cause a large
        // allocation. It also guarantees that the reads in the loop below have their data.
        if (words < 0 || static_cast<std::uint64_t>(words) * 4 > in.Remaining()) {
            reject(in, "word count " + std::to_string(words) + " runs past the end");
        }
        std::vector<std::int32_t> body(static_cast<std::size_t>(words));
        for (std::int32_t& w : body) {
            w = in.I32("word");
        }
        // A record with an unknown number is dropped only after its words have been read, which
        // leaves the reader at the start of the next record.
        if (codeSectionName(number).empty()) {
            continue;
        }
        auto same = std::find_if(unit.sections.begin(), unit.sections.end(),
                                 [&](const CodeSection& s) { return s.number == number; });
        if (same != unit.sections.end()) {
            // A repeated number replaces the earlier words but keeps the section's first place in
            // the order.
            same->words = std::move(body);
        } else {
            unit.sections.push_back({number, std::move(body)});
        }
    }
    verifyCodeUnit(unit, predeclaredVariables);
    return unit;
}

CodeUnit readCodeUnit(std::span<const std::uint8_t> data, std::int32_t predeclaredVariables) {
    ByteReader in(data);
    return readCodeUnit(in, predeclaredVariables);
}

std::vector<std::uint8_t> writeCodeUnit(const CodeUnit& unit, std::int32_t predeclaredVariables) {
    for (std::size_t i = 0; i < unit.sections.size(); ++i) {
        const CodeSection& s = unit.sections[i];
        if (codeSectionName(s.number).empty()) {
            throw ECodeUnitFormat("section number " + std::to_string(s.number) + " outside 1..13");
        }
        // Refuses the duplicates that readCodeUnit would merge, since storing them would lose the
        // earlier section on loading. With numbers limited to 1..13, this loop never gets past a
        // fourteenth section.
        for (std::size_t j = 0; j < i; ++j) {
            if (unit.sections[j].number == s.number) {
                throw ECodeUnitFormat(sectionLabel(s) + " stored twice");
            }
        }
    }
    verifyCodeUnit(unit, predeclaredVariables);

    ByteWriter out;
    out.Bytes(kCodeUnitSignature);
    out.I32(static_cast<std::int32_t>(unit.sections.size()));
    for (const CodeSection& s : unit.sections) {
        out.I32(s.number);
        out.I32(static_cast<std::int32_t>(s.words.size()));
        for (std::int32_t w : s.words) {
            out.I32(w);
        }
    }
    return out.Take();
}

// Drops everything up to the last slash, backslash or colon, then at most four characters from the
// first dot on: "units/wolf.mdl" gives "wolf". A shorter ending is removed whole, and a name
// without a dot stays as it is.
std::string codeUnitEntryName(std::string_view mdName) {
    const std::size_t slash = mdName.find_last_of("/\\:");
    std::string name(slash == std::string_view::npos ? mdName : mdName.substr(slash + 1));
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) {
        name.erase(dot, 4);
    }
    return name;
}

// Decodes each section again, so it throws ECodeUnitFormat for a unit whose words are malformed.
// The number before each instruction is its word offset, the same one that decoding and operand
// errors refer to.
std::string dumpCodeUnit(const CodeUnit& unit) {
    std::string text;
    for (const CodeSection& s : unit.sections) {
        text += std::string(codeSectionName(s.number)) + " (" + std::to_string(s.words.size()) + " words)\n";
        for (const CodeInstruction& in : decodeSection(s.words)) {
            text += "  " + std::to_string(in.position) + ": " + formatInstruction(in) + "\n";
        }
    }
    return text;
}

}  // namespace zorbrix
