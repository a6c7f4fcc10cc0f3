#pragma once

// One level of a pack in a fresh kernel with the game's rules and the pack's classes, as the
// game plays it, for tests that let the autopilot play it headless.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/level/level_assembly.h"
#include "engine/object/gp_object.h"
#include "engine/object/gp_weapon.h"
#include "engine/object/object_pools.h"
#include "engine/rules/autopilot.h"
#include "engine/rules/game_rules.h"
#include "engine/rules/game_values.h"
#include "engine/rules/play_session.h"
#include "engine/rules/prize_rules.h"
#include "platform/video/input_journal.h"
#include "platform/video/input_state.h"
#include "platform/video/timer_environment.h"

namespace zorbrix::testing {

struct PackLevelKernel {
    // Starts level `index` of the pack in a kernel that draws on `display`, with or without the
    // static layer.
    PackLevelKernel(IKernelDisplay& display, const std::filesystem::path& pack, std::int32_t index,
                    std::uint32_t seed, bool staticLayer = true) {
        TKernelDevices devices;
        devices.Display = &display;
        devices.Input = &keys;
        devices.RandomSeed = seed;
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        kernel->SetStaticLayer(staticLayer);
        assembly = std::make_unique<TLevelAssembly>(*kernel, values);
        kernel->SetResourceDir(pack.parent_path().string() + "/");
        InstallObjectPools(*kernel);
        InstallWeaponPool(*kernel);
        InstallGameRules(*kernel);
        TGPMap::Create(*kernel, 0, 34, 48, 9, 9, 9, 9, 64);
        assembly->OpenPack(pack.string());
        started = assembly->StartLevel(index);
    }
    PackLevelKernel(const PackLevelKernel&) = delete;
    PackLevelKernel& operator=(const PackLevelKernel&) = delete;

    // Begins the level's play in `session` under `pilot`: capsules drop and monsters appear from
    // the level's own tables.
    void BeginAutoplay(TPlaySession& session, TAutopilot& pilot) {
        session.Hooks.ChoosePrize = [](TGPObject& brick, std::int32_t draw) {
            return ChoosePrize(brick, draw);
        };
        session.Hooks.ChooseMonster = [this](std::int32_t draw) { return ChooseMonster(values, draw); };
        pilot.Attach(*kernel);
        session.SetAutopilot(&pilot);
        session.Begin();
    }

    platform::InputState keys;
    platform::InputJournal journal;
    TGameValues values;
    std::unique_ptr<TGPKernel> kernel;
    std::unique_ptr<TLevelAssembly> assembly;
    TLevelStarted started;
};

}  // namespace zorbrix::testing
