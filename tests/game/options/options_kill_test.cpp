// A write-back killed at a random moment leaves either the old or the new records, and the rest
// of the content archive whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/options/configuration.h"
#include "game/options/key_names.h"
#include "options_fixtures.h"
#include "platform/system/temp_folder.h"

namespace zorbrix {
namespace {

constexpr int kKills = 100;

// One number fixes all the changed fields, so the number read back is enough to rebuild the
// expected records, and a mix of two generations would not match. Generation 2500 has music volume
// 2500 and sound volume -500.
TConfiguration generation(std::int32_t n) {
    TConfiguration c;
    c.Options.MusicVolume = n % 65535;
    c.Options.SoundVolume = -(n % 2000);
    c.Keys.Codes[kStateFire][1] = n;  // a second code: stored, never used
    return c;
}

// The child's whole life: it writes one generation after another until it is killed. The store
// loads first because it does not save without loaded records, and the archive object is gone
// before the first write-back replaces the file.
[[noreturn]] void saveForever(const std::filesystem::path& path) {
    TConfigurationStore store;
    {
        TGPResource archive(path.string(), FileMode::fmOpenRead);
        store.LoadConfiguration(archive, nullptr);
    }
    for (std::int32_t n = 1;; ++n) {
        store.SaveConfiguration(path, generation(n));
    }
}

TEST(ConfigurationKill, AKilledWriteBackLeavesTheOldOrTheNewRecords) {
    test::TempFolder folder;
    const auto path = folder / "content.gpr";
    test::ConfigArchive().Write(path);
    const std::vector<std::uint8_t> picture = test::ConfigArchive().Item("Picture", "Strings");

    // The fixed seed repeats the same delays in every run; where in a write-back a kill falls
    // still depends on the machine.
    std::mt19937 random(34);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    int killedMidWrite = 0;
    int generationsSeen = 0;
    // No generation is negative, so the first load counts as a new one.
    std::int32_t last = -1;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveForever(path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waits until the child is really gone; before that it could still be changing the files
        // looked at below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (std::filesystem::exists(TConfigurationStore::TemporaryPath(path))) {
            ++killedMidWrite;
        }

        TGPResource archive(path.string(), FileMode::fmOpenRead);
        ASSERT_EQ(archive.ReadStatus(), 0) << "after kill " << kill;
        ASSERT_EQ(archive.Damage(), "") << "after kill " << kill;
        TConfigurationStore store;
        const auto r = store.LoadConfiguration(archive, nullptr);
        ASSERT_TRUE(r.Defaulted.empty()) << "after kill " << kill << ": " << r.Defaulted.front();
        // The second fire code carries the generation. 0 is its default, meaning that no
        // write-back has got through yet, since the children count from 1.
        const std::int32_t n = r.Config.Keys.Codes[kStateFire][1];
        ASSERT_EQ(r.Config, n == 0 ? TConfiguration{} : generation(n)) << "after kill " << kill;
        std::vector<std::uint8_t> bytes(picture.size());
        ASSERT_TRUE(archive.ReadBuffer("Strings", "Picture", bytes));
        ASSERT_EQ(bytes, picture);
        if (n != last) {
            ++generationsSeen;
            last = n;
        }
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::printf(
        "configuration kill loop: %d kills with SIGKILL, %d of them during a write-back (temporary file "
        "left), %d different stored generations seen, every load whole (old or new records), %lld ms\n",
        kKills, killedMidWrite, generationsSeen, static_cast<long long>(elapsed));
    // Without these two the loop could pass with every kill falling before the first write-back
    // began.
    EXPECT_GT(killedMidWrite, 0);
    EXPECT_GT(generationsSeen, 1);
}

}  // namespace
}  // namespace zorbrix
