/*
 * Decides at start-up whether the program can run and which language it uses. CheckSystem runs its
 * steps in order and returns at the first fatal one with passed still false. ChooseLanguage works
 * on the system code gathered on the way, so it runs after the system information is collected.
 */
#include "game/startup/check_system.h"

#include <exception>
#include <stdexcept>

namespace zorbrix {

namespace {

// Compared exactly, so a lower-case "40c" is not accepted.
bool knownCode(std::string_view code) {
    return code == "407" || code == "409" || code == "419" || code == "40C";
}

bool containsLang(std::string_view argument) {
    std::string upper(argument);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper.find("LANG") != std::string::npos;
}

}  // namespace

LanguageChoice ChooseLanguage(std::string_view systemCode, std::string_view languageOption,
                              std::span<const std::string> arguments, std::uint8_t fontCharset) {
    std::string code(systemCode);
    // Not checked until the end: with system code "419", an unknown option such as "40A" replaces
    // it and the result becomes "409", not "419".
    if (!languageOption.empty())
        code = std::string(languageOption);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!containsLang(arguments[i]))
            continue;
        if (i + 1 < arguments.size() && knownCode(arguments[i + 1]))
            code = arguments[i + 1];
        // Only the first matching argument counts, even when no known code follows it.
        break;
    }
    if (!knownCode(code))
        code = "409";

    LanguageChoice choice;
    choice.requested = code;
    choice.LangCode = code;
    choice.FontCharset = fontCharset;
    if (choice.LangCode == "407")
        choice.FontCharset = 238;
    else if (choice.LangCode == "409")
        choice.FontCharset = 1;
    else if (choice.LangCode == "419")
        choice.FontCharset = 204;
    return choice;
}

SystemCheckResult CheckSystem(const SystemCheckHooks& hooks, ErrorReporter& errors,
                              std::string_view languageOption, std::span<const std::string> arguments) {
    SystemCheckResult result;
    // Without a hook the size is 0 x 0, which fails the check below.
    const ScreenSize screen = hooks.screenSize ? hooks.screenSize() : ScreenSize{};
    if (screen.width < 800 || screen.height < 600) {
        errors.ShowError(ErrorReporter::kFatal, 10);
        return result;
    }

    if (hooks.collectSystemInfo)
        hooks.collectSystemInfo(result.info);
    else
        platform::CollectSystemInfo(result.info);

    result.language = ChooseLanguage(result.info.LanguageCode, languageOption, arguments);

    // The shift rounds down to whole MiB, so 14.9 MiB counts as 14 and fails while exactly 15
    // passes.
    if ((result.info.TotalPhysicalMemory >> 20) < 15) {
        errors.ShowError(ErrorReporter::kFatal, 7);
        return result;
    }
    if (result.info.ProcessorType < 586)
        errors.ShowError(0, 8);

    try {
        // A missing hook takes the same path as a display that fails to start.
        if (!hooks.initDisplay)
            throw std::runtime_error("no display");
        hooks.initDisplay();
    } catch (const std::exception&) {
        errors.ShowError(ErrorReporter::kFatal, 6);
        return result;
    }

    try {
        if (hooks.createInput) {
            hooks.createInput();
            // Reached only when createInput did not throw, so callers can tell whether input
            // exists although passed is true either way.
            result.inputCreated = true;
        }
    } catch (const std::exception& e) {
        errors.Log().WriteLog("TDXInput.Create", FormatStepFailure(e));
    }

    result.passed = true;
    return result;
}

}  // namespace zorbrix
