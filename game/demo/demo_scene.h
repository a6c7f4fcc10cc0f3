#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/picture.h"
#include "platform/graphics/surface16.h"
#include "platform/video/input_state.h"

namespace zorbrix::platform {
class FontLibrary;
}

namespace zorbrix::demo {

// What of the input the scene shows.
struct DemoInput {
    int mouseX = 0;
    int mouseY = 0;
    std::vector<int> keysHeld;  // virtual-key codes, ascending
    bool leftButton = false;
    bool rightButton = false;
    int joysticks = 0;

    static DemoInput From(const platform::InputState& state);
};

// Short label of a virtual-key code for the screen ("Left", "F8", "A", "#200" ...).
std::string keyLabel(int vk);

// The test scene of the platform demo. A frame is a pure function of the tick number and the
// input, so a replayed input script redraws the very same pixels.
class DemoScene {
public:
    // Without fonts (none could be loaded) the scene is drawn without its texts.
    explicit DemoScene(platform::FontLibrary* fonts);

    void Draw(platform::Surface16& target, std::uint32_t tick, const DemoInput& input);

private:
    void DrawTexts(platform::Surface16& target, std::uint32_t tick, const DemoInput& input);

    platform::FontLibrary* fonts_;
    platform::Picture bricks_;
    platform::Picture balls_;
    platform::Picture pointer_;
    platform::Surface16 backdrop_;
};

}  // namespace zorbrix::demo
