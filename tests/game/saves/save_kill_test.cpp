// A save killed at a random moment loses at most that save: every other slot and the archive
// itself still read whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/saves/save_slots.h"
#include "platform/system/temp_folder.h"
#include "save_fixtures.h"

namespace zorbrix {
namespace {

using test::Frame;
using test::GameRecord;

constexpr int kVictimSlot = 3;
constexpr int kKills = 150;

// Each slot gets a colour of its own: slot 3 gives 0x600000 + 0xC0 = 0x6000C0.
std::uint32_t slotColour(int slot) {
    return static_cast<std::uint32_t>(0x200000 * slot + 0x40 * slot);
}

// Saves into the victim slot until killed.
[[noreturn]] void saveForever(const std::filesystem::path& archive) {
    // The child opens the archive by path with its own object. The score rises by one each round,
    // so a finished save leaves a record that differs from the one before it.
    TSaveGames saves(archive);
    for (std::int32_t i = 1;; ++i) {
        saves.SaveLevelStart(GameRecord("CHILD", i), Frame(static_cast<std::uint32_t>(i) * 0x010203));
        saves.SaveToSlot(kVictimSlot);
    }
}

// Fills the six slots, measures a save cycle, then repeats: fork a child that keeps saving into
// slot 3, kill it after a random delay, and read everything back in the parent.
TEST(SaveKill, AKilledSaveNeverDamagesAnotherSlotOrTheArchive) {
    test::TempFolder folder;
    TSaveGames saves(folder / "saves.gpr");
    ASSERT_EQ(saves.Prepare(), "");
    for (int slot = kFirstPlayerSlot; slot <= kLastPlayerSlot; ++slot) {
        ASSERT_EQ(
            saves.SaveLevelStart(GameRecord("P" + std::to_string(slot), slot * 1000), Frame(slotColour(slot)))
                .What,
            TSaveOutcome::Kind::Saved);
        ASSERT_EQ(saves.SaveToSlot(slot).What, TSaveOutcome::Kind::Saved);
    }
    // Kill moments spread over a few save cycles of this machine and build, so that kills land
    // both inside and between saves however fast the saves are.
    constexpr int kTimedCycles = 5;
    // The timed saves write the same name, score and colour that slot 3 already has, so timing
    // does not alter what the snapshot below expects.
    const auto timing = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedCycles; ++i) {
        saves.SaveLevelStart(GameRecord("P3", kVictimSlot * 1000), Frame(slotColour(kVictimSlot)));
        saves.SaveToSlot(kVictimSlot);
    }
    const auto cycleMicros = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - timing)
            .count() /
        kTimedCycles);
    const std::vector<TSaveSlot> before = saves.ReadPlayerSlots();

    std::mt19937 random(12);  // fixed: the same kill moments on the same machine
    // The longest delay is four cycles but at least 2000 microseconds: a 300 microsecond cycle
    // gives 1200 and is raised to 2000, while a 1000 microsecond cycle gives 4000.
    std::uniform_int_distribution<int> delayMicros(0, std::max(2000, 4 * cycleMicros));
    int killedMidSave = 0;
    int victimChanged = 0;
    // Slots count from 1 and the vector from 0, so slot 3 is element 2.
    std::int32_t lastVictimScore = before[kVictimSlot - 1].Record.Score;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // This call does not return, so the child never reaches the checks below, which belong
            // to the parent.
            saveForever(saves.ArchivePath());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting has to come before any reading: once it returns the child is gone and can no
        // longer write to the archive. It also keeps dead children from piling up over the kills.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (std::filesystem::exists(saves.TemporaryPath())) {
            ++killedMidSave;
        }

        {
            // The inner block closes this archive before the slots are read.
            TGPResource archive(saves.ArchivePath().string(), FileMode::fmOpenRead);
            ASSERT_EQ(archive.ReadStatus(), 0) << "after kill " << kill;
            ASSERT_EQ(archive.Damage(), "") << "after kill " << kill;
        }
        const std::vector<TSaveSlot> after = saves.ReadPlayerSlots();
        for (int slot = kFirstPlayerSlot; slot <= kLastPlayerSlot; ++slot) {
            const TSaveSlot& s = after[static_cast<std::size_t>(slot - 1)];
            ASSERT_EQ(s.Status, TSlotStatus::Game)
                << "slot " << slot << " after kill " << kill << ": " << s.Problem;
            if (slot == kVictimSlot) {
                // The victim slot may hold a child's record or still the first one. Its picture is
                // not compared, as the child changes the colour with every save.
                ASSERT_TRUE(s.Record.PlayerName == "CHILD" || s.Record == before[slot - 1].Record);
                continue;
            }
            ASSERT_EQ(s.Record, before[static_cast<std::size_t>(slot - 1)].Record) << "slot " << slot;
            ASSERT_EQ(s.Thumbnail.indices, before[static_cast<std::size_t>(slot - 1)].Thumbnail.indices)
                << "slot " << slot;
        }
        const TSaveSlot level = saves.ReadSlot(kLevelStartSlot);
        // Saving to a slot empties the level start, so a kill may leave it either filled or empty;
        // only damage is an error.
        ASSERT_NE(level.Status, TSlotStatus::Damaged) << level.Problem;
        const std::int32_t victimScore = after[kVictimSlot - 1].Record.Score;
        // Counts rounds in which the score differs from the last one seen. Every child starts
        // again at 1, so two rounds that both end on score 7 count as no change.
        if (victimScore != lastVictimScore) {
            ++victimChanged;
            lastVictimScore = victimScore;
        }
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::printf(
        "save kill loop: %d kills with SIGKILL, %d of them during a save (temporary file left), slot %d "
        "changed after %d kills, every other slot and the archive whole after each; one save cycle %d us, "
        "%lld ms in all\n",
        kKills, killedMidSave, kVictimSlot, victimChanged, cycleMicros, static_cast<long long>(elapsed));
    // The loop must have interrupted saves for real, or it shows nothing.
    EXPECT_GT(killedMidSave, 0);
    EXPECT_GT(victimChanged, 0);
}

}  // namespace
}  // namespace zorbrix
