#pragma once

#include <memory>
#include <ostream>

#include "engine/rules/game_values.h"

namespace zorbrix {

class TGPKernel;
class TLevelAssembly;
class ViewerDisplay;
struct ViewerOptions;

namespace platform {
class InputState;
}

// The kernel the level viewer and its autoplay run build for a pack: devices over the viewer's
// display (ticks back to back when headless) and the options' seed, the resource folder of the
// pack, the object pools, the scripts (a failing one is told once on Err, its objects go on
// without it) and the map. With play rules it also takes the weapon pool, the game's rules and
// the game values, as a level played by the rules needs.
class TViewerKernel {
public:
    TViewerKernel(ViewerDisplay& display, const ViewerOptions& options, std::ostream& err,
                  platform::InputState* input, bool playRules);
    // The kernel goes first: it reads class names through the assembly.
    ~TViewerKernel();
    TViewerKernel(const TViewerKernel&) = delete;
    TViewerKernel& operator=(const TViewerKernel&) = delete;

    TGPKernel& Kernel() { return *kernel_; }
    TLevelAssembly& Assembly() { return *assembly_; }
    TGameValues& Values() { return values_; }

private:
    TGameValues values_;
    std::unique_ptr<TGPKernel> kernel_;
    std::unique_ptr<TLevelAssembly> assembly_;
};

}  // namespace zorbrix
