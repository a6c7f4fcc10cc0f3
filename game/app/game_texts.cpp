#include "game/app/game_texts.h"

#include "engine/stream/resource.h"

namespace zorbrix {

namespace {
constexpr const char* kStrings = "Strings";
}

std::string GameTexts::itemFor(std::string_view key) const {
    if (archive_ == nullptr) {
        return {};
    }
    std::string chosen = std::string(key) + "_" + langCode_;
    if (archive_->FindItem(kStrings, chosen) != nullptr) {
        return chosen;
    }
    std::string fallback = std::string(key) + "_" + kFallbackLangCode;
    if (archive_->FindItem(kStrings, fallback) != nullptr) {
        return fallback;
    }
    return {};
}

std::string GameTexts::Text(std::string_view key) const {
    const std::string item = itemFor(key);
    return item.empty() ? std::string() : archive_->ReadString(kStrings, item);
}

bool GameTexts::HasText(std::string_view key) const {
    return !itemFor(key).empty();
}

bool GameTexts::TextList(std::string_view key, std::vector<std::string>& lines) const {
    const std::string item = itemFor(key);
    return !item.empty() && archive_->ReadStringList(kStrings, item, lines);
}

}  // namespace zorbrix
