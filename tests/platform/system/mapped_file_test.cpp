/*
 * Checks that MappedFile shows exactly the bytes of a file before and after Release, through
 * moves, and for an empty file, and that it throws for paths it cannot map. Each test writes its
 * files first and keeps the written bytes as the expected contents.
 */
#include "platform/system/mapped_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <system_error>
#include <vector>

#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

// The bytes count up from 7 and wrap from 255 to 0. The unnamed stream closes at the end of its
// statement, so the data is in the file before the caller maps it.
std::vector<std::uint8_t> WriteFile(const std::filesystem::path& path, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Passing both ends of both ranges makes a difference in length count as unequal.
bool SameBytes(std::span<const std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

TEST(MappedFile, GivesTheFilesBytesAndKeepsThemAfterRelease) {
    test::TempFolder folder;
    // Several pages and a part of one, so that the last page is only partly the file's.
    const auto bytes = WriteFile(folder / "big.bin", 5 * 4096 + 123);
    MappedFile file((folder / "big.bin").string());
    ASSERT_TRUE(SameBytes(file.Bytes(), bytes));
    file.Release();
    EXPECT_TRUE(SameBytes(file.Bytes(), bytes));
    // Releasing again must be harmless, and the bytes must still be readable afterwards.
    file.Release();
    file.Release();
    // The file has 20480 + 123 = 20603 bytes, so index 20602 is the last one, in the partly filled
    // page.
    EXPECT_EQ(file.Bytes()[5 * 4096 + 122], bytes.back());
}

TEST(MappedFile, EmptyFilesMovesAndFailures) {
    test::TempFolder folder;
    WriteFile(folder / "empty.bin", 0);
    MappedFile empty((folder / "empty.bin").string());
    EXPECT_TRUE(empty.Bytes().empty());
    empty.Release();

    const auto bytes = WriteFile(folder / "small.bin", 10);
    MappedFile first((folder / "small.bin").string());
    MappedFile second(std::move(first));
    EXPECT_TRUE(first.Bytes().empty());
    EXPECT_TRUE(SameBytes(second.Bytes(), bytes));
    // Assigns into an object that was itself moved from, which must make it usable again.
    first = std::move(second);
    EXPECT_TRUE(SameBytes(first.Bytes(), bytes));
    EXPECT_TRUE(second.Bytes().empty());

    EXPECT_THROW(MappedFile((folder / "missing.bin").string()), std::system_error);
    EXPECT_THROW(MappedFile(folder.Path().string()), std::system_error);
}

}  // namespace
}  // namespace zorbrix::platform
