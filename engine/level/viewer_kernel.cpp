/*
 * Sets up everything a level run needs around one kernel. The constructor fills the devices,
 * creates the kernel and the assembly over it, then installs pools, rules if wanted and scripts,
 * and creates the map last. The single values_ member goes to the assembly and, with play rules,
 * is also what the object settings point to.
 */
#include "engine/level/viewer_kernel.h"

#include <string_view>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/level/level_assembly.h"
#include "engine/level/level_viewer.h"
#include "engine/level/viewer_display.h"
#include "engine/object/gp_weapon.h"
#include "engine/object/object_pools.h"
#include "engine/rules/game_rules.h"
#include "engine/script/script_runner.h"
#include "platform/system/utilities.h"
#include "platform/video/timer_environment.h"

namespace zorbrix {

namespace {

// The map before a pack shapes it: at the field's corner, nine tiles of 64 each way.
constexpr std::int32_t kFieldLeft = 34;
constexpr std::int32_t kFieldTop = 48;
constexpr std::int32_t kTiles = 9;
constexpr std::int32_t kTileSize = 64;

}  // namespace

TViewerKernel::TViewerKernel(ViewerDisplay& display, const ViewerOptions& options, std::ostream& err,
                             platform::InputState* input, bool playRules) {
    TKernelDevices devices;
    devices.Display = &display;
    devices.Input = input;
    devices.RandomSeed = options.seed;
    if (options.headless) {
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
    }
    kernel_ = std::make_unique<TGPKernel>(std::move(devices));
    assembly_ = std::make_unique<TLevelAssembly>(*kernel_, values_);
    kernel_->SetResourceDir(platform::FolderOf(options.pack));
    InstallObjectPools(*kernel_);
    if (playRules) {
        InstallWeaponPool(*kernel_);
        InstallGameRules(*kernel_);
    }
    // Err is captured by reference, so the stream must outlive the kernel's use of this callback.
    InstallScripts(*kernel_, [&err](std::string_view tag, std::string_view message) {
        err << "zorbrix-view: " << tag << ": " << message << '\n';
    });
    if (playRules) {
        ObjectSettingsOf(kernel_.get()).GameValues = &values_;
    }
    TGPMap::Create(*kernel_, 0, kFieldLeft, kFieldTop, kTiles, kTiles, kTiles, kTiles, kTileSize);
}

TViewerKernel::~TViewerKernel() {
    // Members are destroyed in reverse order, which would take assembly_ before kernel_; the
    // explicit reset turns that around.
    kernel_.reset();
}

}  // namespace zorbrix
