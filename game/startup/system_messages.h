#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorbrix {

// One entry of the table of system messages: a title and a format with one text parameter.
struct SystemMessage {
    std::string title;
    std::string format;
};

struct ComposedMessage {
    std::string title;
    std::string text;
};

// The 19 system messages, numbered 0 to 18. The game may supply its own texts (in the full game
// they come from the archive); entries it does not supply keep the built-in English texts.
class SystemMessageTable {
public:
    static constexpr int kCount = 19;
    using Lookup = std::function<std::optional<SystemMessage>(int index)>;

    SystemMessageTable() = default;
    explicit SystemMessageTable(Lookup lookup) : lookup_(std::move(lookup)) {}

    // Title and text for ShowError: for an index outside 0 to 18 "Message" and "Error";
    // otherwise the entry's format applied to `parameter` ("Error" when that fails).
    ComposedMessage Compose(int index, std::string_view parameter) const;

    static SystemMessage BuiltIn(int index);

private:
    Lookup lookup_;
};

// The text formatter's rules for a format with one text argument: "%s" (any letter case,
// with optional "-", width, ".precision" and "0:" index) takes the argument and "%%" is a
// percent sign; any other directive, a second argument asked for, or a text longer than
// 64 KiB fails with nullopt.
std::optional<std::string> FormatWithText(std::string_view format, std::string_view argument);

}  // namespace zorbrix
