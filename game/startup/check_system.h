#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "game/startup/show_error.h"
#include "platform/system/system_info.h"

namespace zorbrix {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The parts of the start-up check that belong to the window, the video and the input backends.
struct SystemCheckHooks {
    std::function<ScreenSize()> screenSize;
    // Switch the drawing component to full screen and initialise it; throws on failure.
    std::function<void()> initDisplay;
    // Create the keyboard, mouse and joystick input; throws on failure.
    std::function<void()> createInput;
    // Defaults to platform::CollectSystemInfo.
    std::function<void(platform::TSystemInfoRecord&)> collectSystemInfo;
};

struct LanguageChoice {
    std::string requested;  // what the system, the option or the command line asked for
    std::string LangCode;   // the code the texts are looked up with
    std::uint8_t FontCharset = 1;
};

// The language step: the system's code, replaced by a non-empty "Language" option, replaced by
// the argument after one containing "Lang" (any case) when that is "407", "409", "419" or
// "40C"; any other result is "409". The texts exist in all four languages, so LangCode is the
// code chosen (a text missing in it is looked up in "409"), and FontCharset follows LangCode:
// 238 for "407", 1 for "409", 204 for "419", unchanged for "40C".
LanguageChoice ChooseLanguage(std::string_view systemCode, std::string_view languageOption,
                              std::span<const std::string> arguments, std::uint8_t fontCharset = 1);

struct SystemCheckResult {
    bool passed = false;
    platform::TSystemInfoRecord info;
    LanguageChoice language;
    bool inputCreated = false;
    // Versions of the platform's display, input and sound libraries; there are no such files
    // here, so they stay empty.
    std::string DDrawVersion, DInputVersion, DSoundVersion;
};

// Screen of at least 800 x 600 (else fatal message 10), at least 15 MiB of memory (fatal 7),
// a processor of type 586 or later (message 8, logged only), display initialisation (fatal 6)
// and input creation (logged under "TDXInput.Create" on failure; the game runs without it).
SystemCheckResult CheckSystem(const SystemCheckHooks& hooks, ErrorReporter& errors,
                              std::string_view languageOption, std::span<const std::string> arguments);

}  // namespace zorbrix
