#pragma once

// Internal to the text library.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_library.h"

namespace zorbrix::platform {

// Maps a family name and style to a font file and face, by the order FontLibrary documents.
class FontResolver {
public:
    explicit FontResolver(FT_Library library);
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    bool AddFile(const std::string& path);
    bool RemoveFile(const std::string& path);

    std::optional<ResolvedFont> Resolve(std::string_view family, FontStyle style) const;

private:
    struct AddedFace {
        std::string family;
        std::string path;
        int index = 0;
        bool bold = false;
        bool italic = false;
    };

    std::optional<ResolvedFont> FromAdded(std::string_view family, FontStyle style) const;
    std::optional<ResolvedFont> FromFontconfig(std::string_view family, FontStyle style,
                                               bool exactFamily) const;

    FT_Library library_;
    void* config_ = nullptr;  // FcConfig, kept out of this header's includes
    std::vector<AddedFace> added_;
};

// Lower-cases ASCII letters; family names compare without case.
std::string foldFamily(std::string_view family);

}  // namespace zorbrix::platform
