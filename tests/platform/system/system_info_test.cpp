/*
 * Checks the collected machine record, its log line and the helpers for processor, memory and
 * language values. The first test reads the real machine and so checks only plausible ranges; the
 * helper tests pass their input as arguments and do not depend on the host. The last test works on
 * disk and covers folder creation, including the private temporary folder.
 */
#include "platform/system/system_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

TEST(SystemInfo, CollectedRecordIsPlausible) {
    TSystemInfoRecord info;
    CollectSystemInfo(info);
    EXPECT_GE(info.ProcessorType, 586);
    EXPECT_GT(info.TotalPhysicalMemory64, 15u << 20);
    EXPECT_EQ(info.TotalPhysicalMemory, SaturatedMemory(info.TotalPhysicalMemory64));
    const std::string codes[] = {"407", "409", "419", "40C"};
    EXPECT_NE(std::find(std::begin(codes), std::end(codes), info.LanguageCode), std::end(codes));
}

TEST(SystemInfo, TheLogLineTellsProcessorMemoryAndLanguage) {
    TSystemInfoRecord info;
    info.ProcessorType = 8664;
    info.ProcessorName = "Test CPU";
    // 6 GiB does not fit in 32 bits, so the two memory fields differ here: the log line must show
    // 6 * 1024 = 6144 MiB, taken from the wide field.
    info.TotalPhysicalMemory64 = std::uint64_t{6} << 30;
    info.TotalPhysicalMemory = SaturatedMemory(info.TotalPhysicalMemory64);
    info.LanguageCode = "419";
    // The whole memory, not the field held at 4 GiB.
    EXPECT_EQ(DescribeSystemInfo(info), "processor 8664 (Test CPU), memory 6144 MiB, language 419");
    info.ProcessorName.clear();
    // With the wide field at zero the line falls back to the 32-bit one. An empty name drops its
    // parentheses, and an empty language reads "none".
    info.TotalPhysicalMemory64 = 0;
    info.TotalPhysicalMemory = 512u << 20;
    info.LanguageCode.clear();
    EXPECT_EQ(DescribeSystemInfo(info), "processor 8664, memory 512 MiB, language none");
}

TEST(SystemInfo, ProcessorTypeByMachine) {
    EXPECT_EQ(ProcessorTypeForMachine("x86_64"), 8664);
    EXPECT_EQ(ProcessorTypeForMachine("i386"), 386);
    EXPECT_EQ(ProcessorTypeForMachine("i486"), 486);
    EXPECT_EQ(ProcessorTypeForMachine("i586"), 586);
    // Later x86 names and unrelated machines both end at 586.
    EXPECT_EQ(ProcessorTypeForMachine("i686"), 586);
    EXPECT_EQ(ProcessorTypeForMachine("aarch64"), 586);
}

TEST(SystemInfo, ProcessorNameFromCpuInfo) {
    EXPECT_EQ(
        ProcessorNameFromCpuInfo("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) "
                                 "i5 CPU @ 2.40GHz  \nflags\t: fpu\n"),
        "Intel(R) Core(TM) i5 CPU @ 2.40GHz");
    // Without a "model name" line the "Model" line is used instead.
    EXPECT_EQ(ProcessorNameFromCpuInfo("processor : 0\nBogoMIPS : 50.00\nModel : Raspberry Pi 4\n"),
              "Raspberry Pi 4");
    EXPECT_EQ(ProcessorNameFromCpuInfo(""), "");
    EXPECT_EQ(ProcessorNameFromCpuInfo("model name:\n"), "");
}

TEST(SystemInfo, MemoryIsHeldAtTheTopInsteadOfWrapping) {
    EXPECT_EQ(SaturatedMemory(15u << 20), 15u << 20);
    EXPECT_EQ(SaturatedMemory(0xFFFFFFFFull), 0xFFFFFFFFu);
    EXPECT_EQ(SaturatedMemory(4ull << 30), 0xFFFFFFFFu);  // exactly 4 GiB would wrap to 0
    EXPECT_EQ(SaturatedMemory(64ull << 30), 0xFFFFFFFFu);
}

TEST(SystemInfo, LanguageFromTheLocaleVariables) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* code;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG, and an empty variable counts as unset. Only the
    // language part matters, in either case: "ru@euro" gives 419, while languages without a code
    // of their own, such as it_IT, give 409.
    const Case cases[] = {
        {{}, "409"},
        {{{"LANG", "de_DE.UTF-8"}}, "407"},
        {{{"LANG", "ru_RU.UTF-8"}}, "419"},
        {{{"LANG", "fr_CA"}}, "40C"},
        {{{"LANG", "en_GB.UTF-8"}}, "409"},
        {{{"LANG", "it_IT.UTF-8"}}, "409"},
        {{{"LANG", "C"}}, "409"},
        {{{"LANG", "DE"}}, "407"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "ru_RU"}}, "419"},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "ru_RU"}, {"LC_ALL", "fr_FR"}}, "40C"},
        {{{"LANG", "de_DE"}, {"LC_ALL", ""}}, "407"},
        {{{"LANG", "ru@euro"}}, "419"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv: null for an unset name, which differs from a set but empty one.
        // The returned pointer stays valid because the table outlives the call.
        auto getEnv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LanguageCodeFromEnvironment(getEnv), c.code)
            << (c.env.empty() ? "" : c.env.begin()->second);
    }
}

TEST(SystemInfo, FoldersCreatedWithTheirParentsAndPrivately) {
    test::TempFolder dir;
    EXPECT_TRUE(CreateFolders(dir / "a" / "b" / "c"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(CreateFolders(dir / "a" / "b" / "c"));
    std::ofstream(dir / "file") << "x";
    // A plain file in the path cannot become a parent folder.
    EXPECT_FALSE(CreateFolders(dir / "file" / "sub"));

    auto priv = CreatePrivateTempFolder("zorbrix-download-");
    ASSERT_TRUE(priv.has_value());
    struct stat st {};
    ASSERT_EQ(::stat(priv->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(priv->parent_path(), SystemTempFolder());
    // This folder lies outside dir, so the test has to remove it itself.
    std::filesystem::remove(*priv);
    EXPECT_EQ(CreatePrivateTempFolder("../escape"), std::nullopt);
}

}  // namespace
}  // namespace zorbrix::platform
