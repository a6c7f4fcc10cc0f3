/*
 * Reads the stored picture-name file into five in-memory name tables, writes that form back, and
 * serves single names by 1-based table and index. Loading has two steps: the whole file is parsed
 * into a separate PixSetFile, and only a complete, valid result is moved into the target tables.
 * LoadPixSetGP works on one program-wide set of tables, so a later load replaces the entries it
 * reaches and leaves the others as they were. A wrong signature or version comes back as a status,
 * while short data and overlong runs throw.
 */
#include "engine/stream/pixset_names.h"

#include <algorithm>
#include <stdexcept>

#include "engine/stream/byte_writer.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"

namespace zorbrix {

namespace {

constexpr std::array<std::uint8_t, 5> kSignature = {'G', 'P', '_', 'R', 0};
constexpr double kVersion = 1.1;

const std::string& emptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

std::string_view AnimationStateName(std::int32_t state) {
    // States count from 1 and the array from 0: state 1 gives element 0, "Birth", state 7 gives
    // element 6, "Sail", and 0 or 8 gives an empty view.
    if (state < 1 || state > static_cast<std::int32_t>(kAnimationStateNames.size())) {
        return {};
    }
    return kAnimationStateNames[static_cast<std::size_t>(state - 1)];
}

PixSetNames::PixSetNames() {
    for (std::size_t t = 0; t < kPixSetTableCount; ++t) {
        tables_[t].resize(kPixSetTableSizes[t]);
    }
}

const std::string& PixSetNames::Name(std::size_t table, std::int32_t index) const {
    // The table test must come first, as it makes kPixSetTableSizes[table - 1] a valid element. An
    // index of 0 would pass the upper bound and then wrap to a huge position.
    if (table < 1 || table > kPixSetTableCount || index < 1 ||
        static_cast<std::size_t>(index) > kPixSetTableSizes[table - 1]) {
        return emptyName();
    }
    return tables_[table - 1][static_cast<std::size_t>(index - 1)];
}

std::span<const std::string> PixSetNames::Table(std::size_t table) const {
    if (table < 1 || table > kPixSetTableCount) {
        return {};
    }
    return tables_[table - 1];
}

void PixSetNames::SetName(std::size_t table, std::int32_t index, std::string name) {
    if (table < 1 || table > kPixSetTableCount || index < 1 ||
        static_cast<std::size_t>(index) > kPixSetTableSizes[table - 1]) {
        throw ERangeError(kRangeErrorMessage);
    }
    tables_[table - 1][static_cast<std::size_t>(index - 1)] = std::move(name);
}

PixSetNames& GlobalPixSetNames() {
    static PixSetNames names;
    return names;
}

std::int32_t ReadPixSetFile(ByteReader& in, PixSetFile& file) {
    const auto readError = [&]() -> void {
        throw DetailedError<EReadError>(kStreamReadErrorMessage, in.Error());
    };
    const auto signature = in.Bytes(kSignature.size(), "signature");
    if (in.Failed()) {
        readError();
    }
    // The signature is compared as a zero-terminated text inside its five bytes.
    const auto end = std::find(signature.begin(), signature.end(), std::uint8_t{0});
    if (std::string_view(reinterpret_cast<const char*>(signature.data()),
                         static_cast<std::size_t>(end - signature.begin())) != "GP_R") {
        return kPixSetBadSignature;
    }
    const double version = in.F64("version");
    if (in.Failed()) {
        readError();
    }
    // Exact comparison works because no arithmetic is involved: both sides hold the double nearest
    // to 1.1.
    if (version != kVersion) {
        return kPixSetBadVersion;
    }
    // Parsing into a local keeps the caller's file unchanged on every early return or throw.
    PixSetFile read;
    for (std::size_t t = 0; t < kPixSetTableCount; ++t) {
        for (;;) {
            // Taken before the length is read, so the range error names the start of the surplus
            // entry.
            const std::size_t at = in.AbsolutePosition();
            const std::int32_t n = in.I32("name length");
            if (in.Failed()) {
                readError();
            }
            if (n == kPixSetRunEnd) {
                break;
            }
            // A skipped entry does not advance the run: lengths 3, 0, 4 fill entries 1 and 2, not
            // 1 and 3.
            if (n <= 0) {
                continue;
            }
            // Tested only when a real name follows, so a full table can still meet its end mark:
            // table 2 takes 17 names and throws at the 18th.
            if (read.runs[t].size() == kPixSetTableSizes[t]) {
                throw DetailedError<ERangeError>(
                    kRangeErrorMessage, "offset " + std::to_string(at) + ": table " + std::to_string(t + 1) +
                                            " has only " + std::to_string(kPixSetTableSizes[t]) + " entries");
            }
            const auto bytes = in.Bytes(static_cast<std::size_t>(n), "name");
            if (in.Failed()) {
                readError();
            }
            read.runs[t].emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }
    file = std::move(read);
    return kPixSetOk;
}

std::int32_t ReadPixSet(ByteReader& in, std::uint32_t mask, PixSetNames& target) {
    PixSetFile file;
    const std::int32_t status = ReadPixSetFile(in, file);
    if (status != kPixSetOk) {
        return status;
    }
    // The file was read whole and its runs fit their tables (longer ones are refused above), so
    // no entry can fail now: Target changes whole or not at all without a copy of its tables.
    for (std::size_t t = 0; t < kPixSetTableCount; ++t) {
        // Only this one bit matters here: 0x1E & 0x2 is 0x2 and loads table 1, while 0x1C would
        // skip it and still load tables 2 to 5.
        if (t == 0 && (mask & kPixSetUnitTableBit) == 0) {
            continue;
        }
        for (std::size_t k = 0; k < file.runs[t].size(); ++k) {
            target.SetName(t + 1, static_cast<std::int32_t>(k + 1), std::move(file.runs[t][k]));
        }
    }
    return kPixSetOk;
}

std::vector<std::uint8_t> WritePixSet(const PixSetFile& file) {
    ByteWriter out;
    for (std::uint8_t b : kSignature) {
        out.U8(b);
    }
    out.F64(kVersion);
    for (std::size_t t = 0; t < kPixSetTableCount; ++t) {
        // These limits mirror the reader's, so a run that passes them comes back with the same
        // names at the same indexes.
        if (file.runs[t].size() > kPixSetTableSizes[t]) {
            throw std::invalid_argument("name table " + std::to_string(t + 1) + " holds at most " +
                                        std::to_string(kPixSetTableSizes[t]) + " names");
        }
        for (const std::string& name : file.runs[t]) {
            if (name.empty() || name.size() == static_cast<std::size_t>(kPixSetRunEnd)) {
                throw std::invalid_argument("name table " + std::to_string(t + 1) + ": a name of length " +
                                            std::to_string(name.size()) + " cannot be stored");
            }
            out.String(name);
        }
        out.I32(kPixSetRunEnd);
    }
    return out.Take();
}

std::int32_t LoadPixSetGP(const std::string& fileName, std::uint32_t mask, TGPResource* archive) {
    if (archive != nullptr) {
        ByteReader in = archive->Reader();
        const std::int32_t status = ReadPixSet(in, mask, GlobalPixSetNames());
        // Runs before the status is returned, so the archive also moves on after a wrong signature
        // or version; an exception skips it.
        archive->SeekAfter(in);
        return status;
    }
    TMissionStream file(fileName, FileMode::fmOpenRead);
    ByteReader in = file.Reader();
    return ReadPixSet(in, mask, GlobalPixSetNames());
}

}  // namespace zorbrix
