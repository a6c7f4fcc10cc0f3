#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix {

class TGPResource;

inline constexpr const char* kFallbackLangCode = "409";

// The player's texts: items of the archive's "Strings" section named by a key, "_" and the
// language code. A text missing in the chosen language is looked up in "409".
class GameTexts {
public:
    GameTexts() = default;
    GameTexts(TGPResource* archive, std::string langCode)
        : archive_(archive), langCode_(std::move(langCode)) {}

    const std::string& LangCode() const { return langCode_; }
    void SetArchive(TGPResource* archive) { archive_ = archive; }

    // "<key>_<LangCode>", else "<key>_409"; empty when neither exists.
    std::string Text(std::string_view key) const;
    // Whether either item exists.
    bool HasText(std::string_view key) const;
    // The item as a string list, with the same fallback; false when neither exists.
    bool TextList(std::string_view key, std::vector<std::string>& lines) const;

private:
    std::string ItemFor(std::string_view key) const;

    TGPResource* archive_ = nullptr;
    std::string langCode_ = kFallbackLangCode;
};

// A text format applied to text arguments by the platform's format rules, checked: "%s" (either
// case, with an optional "index:", "-", width and ".precision") takes the next (or the indexed)
// argument and "%%" is a percent sign. Any other directive, an argument asked for that is not
// given, or a width beyond 1024 fails with nullopt; the data never reaches printf.
std::optional<std::string> FormatTexts(std::string_view format, const std::vector<std::string>& arguments);

}  // namespace zorbrix
