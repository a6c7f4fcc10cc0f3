/*
 * Turns a script name into a CodeUnit, from an archive entry or from a file in a folder, with both
 * routes ending in readCodeUnit, which parses and verifies the words.
 */
#include "engine/script/code_unit_loader.h"

#include "engine/script/code_unit_io.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

std::optional<CodeUnit> LoadCodeUnit(TGPResource& archive, std::string_view mdName,
                                     std::int32_t predeclaredVariables) {
    auto in = archive.ItemReader(kCodeUnitSection, codeUnitEntryName(mdName));
    if (!in) {
        return std::nullopt;
    }
    if (in->Failed()) {
        throw ECodeUnitFormat(in->Error());
    }
    CodeUnit unit = readCodeUnit(*in, predeclaredVariables);
    // Reached only after the whole unit was read, so a throw above skips this move of the archive.
    archive.SeekAfter(*in);
    return unit;
}

CodeUnit LoadCodeUnitFile(const std::string& resourceDir, std::string_view mdName,
                          std::int32_t predeclaredVariables) {
    // "Scripts\Ball.cpc" gives "Ball.cpc", while "Scripts/" gives an empty name, which is refused
    // below.
    const std::size_t slash = mdName.find_last_of("/\\:");
    const std::string_view fileName = slash == std::string_view::npos ? mdName : mdName.substr(slash + 1);
    std::string path = resourceDir;
    if (fileName.empty() || fileName == "." || fileName == "..") {
        throw EFOpenError("Cannot open file \"" + std::string(mdName) + "\". Not a file name");
    }
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += fileName;
    TMissionStream file(path, FileMode::fmOpenRead);
    return readCodeUnit(file.Bytes(), predeclaredVariables);
}

}  // namespace zorbrix
