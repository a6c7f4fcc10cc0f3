#pragma once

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
    std::string itemFor(std::string_view key) const;

    TGPResource* archive_ = nullptr;
    std::string langCode_ = kFallbackLangCode;
};

}  // namespace zorbrix
