/*
 * Turns a requested family name and style into a font file, a face index and flags for a bold or
 * slant that must be faked. Resolve tries a chain of names, asking the faces collected by AddFile
 * before fontconfig for each specific family, and stops at the first face found. Both lookups
 * compare names through foldFamily, so case does not matter for ASCII letters. The list of added
 * faces and the fontconfig configuration are the only state, and Resolve changes neither.
 */
#include "platform/text/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <utility>

namespace zorbrix::platform {

namespace {

constexpr std::string_view kFallbackFamily = "Liberation Sans";

// Resolve compares from with an already folded name, so it must be written in lower case here; an
// entry with a capital would never match.
struct Alias {
    std::string_view from;
    std::string_view to;
};

// Metric-compatible stand-ins, so texts laid out for these faces keep their line breaks.
constexpr std::array<Alias, 14> kAliases{{
    {"arial", "Liberation Sans"},
    {"arial cyr", "Liberation Sans"},
    {"arial ce", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times new roman cyr", "Liberation Serif"},
    {"times new roman ce", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier new cyr", "Liberation Mono"},
    {"courier new ce", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"arial narrow", "Liberation Sans Narrow"},
}};

FcConfig* fc(void* config) {
    return static_cast<FcConfig*>(config);
}

}  // namespace

// Only A to Z change, so the bytes of multi-byte UTF-8 characters pass through untouched: "Arial"
// gives "arial".
std::string foldFamily(std::string_view family) {
    std::string out(family);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The configuration is owned here and destroyed with the resolver, while the FreeType library is
// borrowed and must outlive calls to AddFile. A null configuration is tolerated: FromFontconfig
// then finds nothing and added files still resolve.
FontResolver::FontResolver(FT_Library library) : library_(library), config_(FcInitLoadConfigAndFonts()) {}

FontResolver::~FontResolver() {
    if (config_ != nullptr) {
        FcConfigDestroy(fc(config_));
    }
}

// Paths are compared as plain strings, so a second spelling of the same path counts as another
// file.
bool FontResolver::AddFile(const std::string& path) {
    if (std::any_of(added_.begin(), added_.end(), [&](const AddedFace& f) { return f.path == path; })) {
        return false;
    }
    FT_Face probe = nullptr;
    if (FT_New_Face(library_, path.c_str(), 0, &probe) != 0) {
        return false;
    }
    // The face count has to be read before FT_Done_Face frees the record that holds it.
    const FT_Long count = probe->num_faces;
    FT_Done_Face(probe);
    // Gathered apart from added_, so a file with no usable face leaves no entry behind and can be
    // added again later. A single unreadable or unnamed face is skipped without rejecting the
    // others.
    std::vector<AddedFace> faces;
    for (FT_Long i = 0; i < count && i < 256; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), i, &face) != 0) {
            continue;
        }
        if (face->family_name != nullptr && face->family_name[0] != '\0') {
            faces.push_back({face->family_name, path, static_cast<int>(i),
                             (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                             (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0});
        }
        FT_Done_Face(face);
    }
    if (faces.empty()) {
        return false;
    }
    added_.insert(added_.end(), faces.begin(), faces.end());
    return true;
}

bool FontResolver::RemoveFile(const std::string& path) {
    const auto before = added_.size();
    std::erase_if(added_, [&](const AddedFace& f) { return f.path == path; });
    return added_.size() != before;
}

std::optional<ResolvedFont> FontResolver::Resolve(std::string_view family, FontStyle style) const {
    if (auto found = FromAdded(family, style)) {
        return found;
    }
    std::string_view name = family;
    const std::string folded = foldFamily(family);
    for (const Alias& alias : kAliases) {
        if (alias.from == folded) {
            name = alias.to;
            if (auto found = FromAdded(name, style)) {
                return found;
            }
            break;
        }
    }
    if (!name.empty()) {
        if (auto found = FromFontconfig(name, style, true)) {
            return found;
        }
    }
    if (auto found = FromAdded(kFallbackFamily, style)) {
        return found;
    }
    if (auto found = FromFontconfig(kFallbackFamily, style, true)) {
        return found;
    }
    // Without the exact-family check any face fontconfig offers is accepted, so this comes last;
    // placed earlier it would hide the fallbacks above.
    return FromFontconfig("sans-serif", style, false);
}

std::optional<ResolvedFont> FontResolver::FromAdded(std::string_view family, FontStyle style) const {
    const std::string folded = foldFamily(family);
    const AddedFace* best = nullptr;
    // Starting below zero lets a face that matches neither weight nor slant still be chosen. For
    // bold italic, a regular face scores 0, a bold one 1 and an italic one 2, so the italic is
    // taken and its bold is synthetic. Equal scores keep the face added first.
    int bestScore = -1;
    for (const AddedFace& face : added_) {
        if (foldFamily(face.family) != folded) {
            continue;
        }
        // A missing weight is easier to fake convincingly than a missing slant.
        const int score = (face.italic == style.italic ? 2 : 0) + (face.bold == style.bold ? 1 : 0);
        if (score > bestScore) {
            best = &face;
            bestScore = score;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    // Styles are only ever added: a regular request met by a bold face stays bold, with both flags
    // false.
    return ResolvedFont{best->family, best->path, best->index, style.bold && !best->bold,
                        style.italic && !best->italic};
}

std::optional<ResolvedFont> FontResolver::FromFontconfig(std::string_view family, FontStyle style,
                                                         bool exactFamily) const {
    if (config_ == nullptr) {
        return std::nullopt;
    }
    // A string_view need not end in a null, which the C interface requires.
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return std::nullopt;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must precede FcFontMatch. They can add other families to the pattern, and
    // the match is the nearest font, not necessarily the requested one, hence the family check
    // below.
    FcConfigSubstitute(fc(config_), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fc(config_), pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return std::nullopt;
    }
    std::optional<ResolvedFont> found;
    const std::string folded = foldFamily(family);
    std::string matchedFamily;
    FcChar8* value = nullptr;
    // A face can list several family names. The first is kept as the default and replaced if a
    // later one equals the request, so a match under a secondary name still passes the exact
    // check.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        const std::string candidate(reinterpret_cast<const char*>(value));
        if (i == 0 || foldFamily(candidate) == folded) {
            matchedFamily = candidate;
        }
        if (foldFamily(candidate) == folded) {
            break;
        }
    }
    FcChar8* file = nullptr;
    const bool familyOk = !exactFamily || foldFamily(matchedFamily) == folded;
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int index = 0;
        // These defaults stand when the match lacks the property, so such a face counts as regular
        // and upright.
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // A demibold face is bold enough to go unthickened, and any slant other than roman,
        // oblique included, counts as italic. The strings are copied here because they belong to
        // match, which is destroyed next.
        found =
            ResolvedFont{matchedFamily, reinterpret_cast<const char*>(file), index,
                         style.bold && weight < FC_WEIGHT_DEMIBOLD, style.italic && slant == FC_SLANT_ROMAN};
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace zorbrix::platform
