/*
 * Turns the command line into a GameArguments value and supplies the usage text. One pass handles
 * the arguments in order, each option taking its value from the argument after it, and anything
 * unknown or malformed throws UsageError. Rules about combinations are checked after the pass, so
 * the order in which options are given does not matter to them.
 */
#include "game/app/game_arguments.h"

#include "platform/system/count_argument.h"
#include "platform/system/utilities.h"

namespace zorbrix {

namespace {

constexpr std::uint32_t kMaxTicks = 100000000;

// Binds the shared count parser to UsageError, so a bad number is reported the same way as other
// command line errors.
std::uint32_t ParseCount(const std::string& option, const std::string& text, std::uint32_t min,
                         std::uint32_t max) {
    return platform::ParseCountArgument<UsageError>(option, text, min, max);
}

// "Lang" in any letter case, also written as "-lang", "--lang" or "/lang".
bool IsLanguageArgument(const std::string& arg) {
    std::string word = arg;
    // Any run of leading dashes and slashes is removed, so "--Lang" and "/lang" both end up as
    // "LANG".
    while (!word.empty() && (word.front() == '-' || word.front() == '/')) {
        word.erase(word.begin());
    }
    for (char& c : word) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return word == "LANG";
}

// The comparison is exact: "40C" is accepted and "40c" is not. A new code must also go into the
// error message in ParseGameArguments and into the usage text.
bool IsLanguageCode(const std::string& code) {
    return code == "407" || code == "409" || code == "419" || code == "40C";
}

const char* DisplayName(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::Window:
            return "--window";
        case DisplayMode::Headless:
            return "--headless";
        // Full screen leaves the switch for the final return, which also gives the function a
        // result for a value outside the enumeration.
        case DisplayMode::FullScreen:
            break;
    }
    return "--fullscreen";
}

}  // namespace

// Gives the language back as the two arguments ParseGameArguments accepts, or nothing when no
// language was chosen.
std::vector<std::string> GameArguments::LanguageArguments() const {
    if (language.empty()) {
        return {};
    }
    return {"Lang", language};
}

GameArguments ParseGameArguments(const std::vector<std::string>& args) {
    GameArguments g;
    // Kept apart from g.display so that an explicit choice can be told from the default. Repeating
    // the same mode is allowed; naming a second one is an error.
    std::optional<DisplayMode> chosen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, and the loop's own step then passes it. The next argument is
        // taken whatever it looks like: "--record --digest" records to a file named "--digest".
        // The reference a stays on the option, so messages can still name it.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError(a + " needs a value");
            }
            return args[++i];
        };
        auto display = [&](DisplayMode mode) {
            if (chosen && *chosen != mode) {
                throw UsageError(std::string("choose one of --window, --fullscreen and --headless, not ") +
                                 DisplayName(*chosen) + " and " + a);
            }
            chosen = mode;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after the help option, so a later bad argument still throws.
            g.help = true;
        } else if (a == "--digest") {
            g.digest = true;
        } else if (a == "--digest-every-tick") {
            g.digestEveryTick = true;
        } else if (a == "--present") {
            const std::string& path = value();
            const auto choice = platform::parsePresentChoice(path);
            if (!choice) {
                throw UsageError("--present needs software or renderer, not '" + path + "'");
            }
            g.present = *choice;
        } else if (a == "--autoplay") {
            const std::string& pack = value();
            // Only a plain file name is accepted; the check comes before the name is stored.
            if (!platform::IsBareFileName(pack)) {
                throw UsageError(
                    "--autoplay needs the file name of a level pack in the game's Resource "
                    "folder (such as Starter.ig), not '" +
                    pack + "'");
            }
            g.autoplayPack = pack;
        } else if (a == "--window") {
            display(DisplayMode::Window);
        } else if (a == "--fullscreen") {
            display(DisplayMode::FullScreen);
        } else if (a == "--headless") {
            display(DisplayMode::Headless);
        } else if (a == "--ticks") {
            // 0 ticks is refused, and the upper limit is 100000000.
            g.ticks = ParseCount(a, value(), 1, kMaxTicks);
        } else if (a == "--seed") {
            // Unlike the tick count, a seed may be 0, and the whole unsigned 32-bit range is
            // allowed.
            g.seed = ParseCount(a, value(), 0, 0xFFFFFFFFu);
        } else if (a == "--input-script") {
            g.inputScript = value();
        } else if (a == "--record") {
            g.record = value();
        } else if (a == "--snapshot") {
            g.snapshot = value();
        } else if (IsLanguageArgument(a)) {
            const std::string& code = value();
            if (!IsLanguageCode(code)) {
                throw UsageError(a + " needs one of the language codes 409, 407, 40C and 419, not '" + code +
                                 "'");
            }
            // When the option is repeated, the last language wins.
            g.language = code;
        } else {
            throw UsageError("unknown argument '" + a + "'");
        }
    }
    // Without a display option, g.display keeps the default it was created with.
    if (chosen) {
        g.display = *chosen;
    }
    // Both tests look for non-empty text, so an option given an empty file name counts as not
    // given.
    if (!g.inputScript.empty() && !g.record.empty()) {
        throw UsageError("--input-script and --record cannot be used together");
    }
    // Has to come after the chosen mode is stored in g.display; before that, the test would see
    // only the default and let "--headless --present software" through.
    if (g.present != platform::PresentChoice::Auto && g.display == DisplayMode::Headless) {
        throw UsageError("--present chooses how a window shows its frames; --headless has none");
    }
    if (!g.autoplayPack.empty() && !g.inputScript.empty()) {
        throw UsageError("--autoplay and --input-script cannot be used together (both steer the paddle)");
    }
    return g;
}

// Returns a string literal, which lives as long as the program and must not be freed. The defaults
// and accepted values named in it are plain text, so a change to the parser has to be repeated
// here by hand.
const char* GameUsage() {
    return "usage: zorbrix [Lang CODE] [--fullscreen | --window | --headless] [--ticks N]\n"
           "               [--input-script FILE | --record FILE] [--snapshot FILE.png] [--seed N] "
           "[--digest]\n"
           "               [--digest-every-tick] [--present software|renderer] [--autoplay PACK]\n"
           "\n"
           "  Lang CODE           language of the texts: 409 English, 407 German, 40C French,\n"
           "                      419 Russian (default: the \"Language\" option, then the system's)\n"
           "  --fullscreen        full screen at 800 x 600 (the default)\n"
           "  --window            in a window (Alt+Enter switches while playing)\n"
           "  --headless          without a display, ticks back to back (for tests and scripts)\n"
           "  --ticks N           end after N ticks (headless: 100, or the end of the input script)\n"
           "  --input-script FILE replay the input of FILE instead of the devices\n"
           "  --record FILE       write the input as an input script\n"
           "  --snapshot FILE     write the last frame as a PNG file at the end\n"
           "  --seed N            seed of the game's random draws (headless default 1)\n"
           "  --digest            print the state of the world at the end (condition, form, score)\n"
           "  --digest-every-tick print the world's digest line after every tick\n"
           "  --present PATH      how the window shows its frames: software (SDL's window surface)\n"
           "                      or renderer (default: ZORBRIX_PRESENT, else chosen by the display)\n"
           "  --autoplay PACK     skip the menus and play the first level of PACK (a file of the\n"
           "                      game's Resource folder, such as Starter.ig) with the autopilot\n"
           "  --help              this text\n"
           "\n"
           "The game keeps its files in $XDG_DATA_HOME/zorbrix (default ~/.local/share/zorbrix),\n"
           "its options in $XDG_CONFIG_HOME/zorbrix.\n";
}

}  // namespace zorbrix
