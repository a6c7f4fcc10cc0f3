/*
 * Finds a definition's picture in a registry and, where allowed, loads it on first use from an
 * archive or a loose file. The getters turn their records into a PictureLoad and hand it to
 * Resolve, which tries Lookup, then LoadPicture, and keeps the resulting index in the variable it
 * was given. When a load fails, Resolve runs the getter's marking callback, which changes the
 * record so that the next request returns null before any lookup.
 */
#include "engine/sprite/picture_lookup.h"

#include <memory>
#include <utility>

#include "engine/stream/gp_bitmap.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"
#include "platform/system/utilities.h"

namespace zorbrix {

namespace {

// The name and section are views, so their text must outlive the load. A null archive selects the
// loose file; with an archive set, an item missing from it does not fall back to the loose file.
struct PictureLoad {
    std::string_view name;  // the registry name
    TGPResource* archive = nullptr;
    std::string_view section;
    std::string archiveItem;
    std::string looseFolder;
    std::string looseName;
    std::int32_t patternWidth = 0;
    std::int32_t patternHeight = 0;
    bool alwaysOpaque = false;
    bool looseTransparent = true;
    std::uint32_t transparentColor = 0;
};

// The index of the new item, or -1 when the archive does not hold a picture that decodes (or a
// loose name would leave its folder). A loose file that cannot be read throws.
int LoadPicture(TDXRegisterAnimate& registry, const PictureLoad& load) {
    platform::Image image;
    bool transparent = false;
    if (load.archive != nullptr) {
        std::unique_ptr<TGPBitmap> bitmap;
        const ImageKind kind = load.archive->ReadBitmap(load.section, load.archiveItem, bitmap);
        // GIF pictures are recognised but never decoded.
        if ((kind != ImageKind::Bmp && kind != ImageKind::Jpeg) || !bitmap || bitmap->Empty()) {
            return -1;
        }
        transparent = kind == ImageKind::Bmp;
        image = std::move(bitmap->Image);
    } else {
        auto relative = platform::SafeRelativeName(load.looseName);
        if (!relative) {
            return -1;
        }
        auto found = platform::FindNoCase(load.looseFolder, *relative);
        // When nothing was found the joined path serves only the error message below.
        const std::string path = found ? found->string() : platform::PathJoin(load.looseFolder, *relative);
        if (!found) {
            throw EFOpenError("Cannot open file \"" + path + "\". No such file or directory");
        }
        TGPBitmap bitmap;
        bitmap.LoadFromFile(path);
        if (bitmap.Empty()) {
            throw EReadError("Cannot read the picture \"" + path + "\"");
        }
        transparent = load.looseTransparent;
        image = std::move(bitmap.Image);
    }
    platform::PictureOptions options;
    options.patternWidth = load.patternWidth;
    options.patternHeight = load.patternHeight;
    // The opaque flag wins over either source: a BMP map element arrives with transparent true,
    // and true && !true gives false.
    options.transparent = transparent && !load.alwaysOpaque;
    options.transparentColour = load.transparentColor;
    return registry.Add(std::string(load.name), platform::Picture::FromImage(image, options));
}

// The remembered index when it still names the picture, else the registry's item of that name.
int Lookup(const TDXRegisterAnimate& registry, std::int32_t& cachedIndex, std::string_view name) {
    // An index alone is not trusted, since the registry may hold something else there by now; the
    // name must match as well, ignoring case. Otherwise the search result replaces the index even
    // when nothing was found, so a stale one does not survive.
    if (cachedIndex >= 0 && registry.At(cachedIndex) != nullptr &&
        LowerName(registry.NameAt(cachedIndex)) == LowerName(name)) {
        return cachedIndex;
    }
    cachedIndex = registry.Find(name);
    return cachedIndex;
}

// The caller's index is updated on success. The callback runs only after a load was tried and
// failed.
template <class Unusable>
platform::Picture* Resolve(TDXRegisterAnimate& registry, std::int32_t& cachedIndex, PictureLoad& load,
                           bool createIfMissing, Unusable markUnusable) {
    if (const int found = Lookup(registry, cachedIndex, load.name); found >= 0) {
        return registry.At(found);
    }
    // Returns without marking, so a later request that allows loading can still succeed.
    if (!createIfMissing) {
        return nullptr;
    }
    int index = -1;
    // A load that throws must mark the definition before the exception leaves, or the next request
    // would try the same load again.
    try {
        index = LoadPicture(registry, load);
    } catch (...) {
        markUnusable();
        throw;
    }
    if (index < 0) {
        markUnusable();
        return nullptr;
    }
    cachedIndex = index;
    return registry.At(index);
}

// Keeps a view of the name, so the caller must hold that text until Resolve returns. The loose
// folder starts as the resource folder; FormPicture replaces it for widgets.
PictureLoad Common(const PictureSource& source, std::string_view name, std::int32_t patternWidth,
                   std::int32_t patternHeight) {
    PictureLoad load;
    load.name = name;
    load.looseFolder = source.definitions.resourceDir;
    load.patternWidth = patternWidth;
    load.patternHeight = patternHeight;
    load.transparentColor = source.transparentColor;
    return load;
}

// "No" is the default picture name in the records and stands for no picture; the test is
// case-sensitive.
bool NamedPicture(std::string_view name) {
    return !name.empty() && name != "No";
}

// Shared by cursors, effects and panels. A record type must offer IDName, IDClasse, PatternWidth,
// PatternHeight and PictureIndex, and IDClasse serves as registry name, archive item and loose
// file stem alike.
template <class Record>
platform::Picture* RecordPicture(TDXRegisterAnimate& registry, const PictureSource& source, Record& record,
                                 TGPResource* archive, std::string_view section) {
    if (record.IDName == -1 || !NamedPicture(record.IDClasse)) {
        return nullptr;
    }
    PictureLoad load = Common(source, record.IDClasse, record.PatternWidth, record.PatternHeight);
    load.archive = archive;
    load.section = section;
    load.archiveItem = record.IDClasse;
    load.looseName = record.IDClasse + ".BMP";
    // The registry name is a view of the record's name, which the mark clears: keep a copy.
    const std::string name = record.IDClasse;
    load.name = name;
    return Resolve(registry, record.PictureIndex, load, true, [&record] { record.IDClasse.clear(); });
}

}  // namespace

// The registry name is IDSlide, while the item to load is built from the unit and state names.
// Slides with the same IDSlide in one registry therefore share the picture loaded first, along
// with its pattern size.
platform::Picture* UnitPicture(TDXRegisterAnimate& registry, const PictureSource& source, TOneSlide& slide) {
    if (slide.IDName == -1 || !NamedPicture(slide.IDSlide)) {
        return nullptr;
    }
    auto markUnusable = [&slide] { slide.IDName = -1; };
    // Tried before the tables are consulted, so a picture already registered needs no valid unit
    // or state name.
    if (const int found = Lookup(registry, slide.PictureIndex, slide.IDSlide); found >= 0) {
        return registry.At(found);
    }
    const std::string_view unit = TableEntry(source.definitions.names.units, slide.IDName);
    const std::string_view state = AnimationStateName(slide.IDCondition);
    // Without both names no item name can be formed, so the slide is marked like one whose load
    // failed.
    if (unit.empty() || state.empty()) {
        markUnusable();
        return nullptr;
    }
    PictureLoad load = Common(source, slide.IDSlide, slide.PatternWidth, slide.PatternHeight);
    load.archive = source.definitions.levelArchive;
    load.section = kUnitPictureSection;
    load.archiveItem = std::string(unit) + "_" + std::string(state);
    load.looseName = load.archiveItem + ".BMP";
    return Resolve(registry, slide.PictureIndex, load, true, markUnusable);
}

platform::Picture* ElementPicture(TDXRegisterElement& registry, const PictureSource& source, TOneSlide& slide,
                                  bool createIfMissing) {
    if (slide.IDName == -1 || !NamedPicture(slide.IDSlide)) {
        return nullptr;
    }
    auto markUnusable = [&slide] { slide.IDName = -1; };
    if (const int found = Lookup(registry, slide.PictureIndex, slide.IDSlide); found >= 0) {
        return registry.At(found);
    }
    // Stops before the name table is read, so a lookup-only call never marks the slide.
    if (!createIfMissing) {
        return nullptr;
    }
    const std::string_view element = TableEntry(source.definitions.names.elements, slide.IDName);
    if (element.empty()) {
        markUnusable();
        return nullptr;
    }
    PictureLoad load = Common(source, slide.IDSlide, slide.PatternWidth, slide.PatternHeight);
    load.archive = source.definitions.levelArchive;
    load.section = kElementPictureSection;
    load.archiveItem = std::string(element);
    load.looseName = load.archiveItem + ".BMP";
    load.alwaysOpaque = true;
    // Loading is passed as true because the lookup-only case has already returned above.
    return Resolve(registry, slide.PictureIndex, load, true, markUnusable);
}

platform::Picture* CursorPicture(TDXRegisterCursor& registry, const PictureSource& source,
                                 TOneCursor& cursor) {
    return RecordPicture(registry, source, cursor, source.definitions.contentArchive, kCursorPictureSection);
}

platform::Picture* EffectPicture(TDXRegisterEffects& registry, const PictureSource& source,
                                 TOneEffects& effect) {
    return RecordPicture(registry, source, effect, source.definitions.levelArchive, kEffectPictureSection);
}

platform::Picture* PanelPicture(TDXRegisterPanel& registry, const PictureSource& source,
                                TOneEffects& definition) {
    // The cast looks at the object's real type, so a TLineFont is recognised although the
    // parameter is a base reference.
    const bool font = dynamic_cast<const TLineFont*>(&definition) != nullptr;
    return RecordPicture(registry, source, definition, source.definitions.levelArchive,
                         font ? kFontPictureSection : kInterfacePictureSection);
}

platform::Picture* FormPicture(TDXRegisterForms& registry, const PictureSource& source,
                               FormPictureRequest& request, bool createIfMissing) {
    if (request.Paint.empty()) {
        return nullptr;
    }
    // A copy, because the failure callback clears Paint while the load still holds a view of the
    // name.
    const std::string name = request.Paint;
    // The request has no index field, so Lookup always goes to the search by name.
    std::int32_t noCache = -1;
    PictureLoad load = Common(source, name, request.PatternWidth, request.PatternHeight);
    load.transparentColor = request.TransparentColor;
    // An image file leaves the archive null and the folder at the resource folder, which forces
    // the loose path. A widget reaches its loose folder only when the content archive is null.
    if (request.ImageFile) {
        load.looseName = name + ".BMP";
        load.looseTransparent = request.Transparent;
    } else {
        load.archive = source.definitions.contentArchive;
        load.section = kFormPictureSection;
        load.archiveItem = name;
        load.looseFolder = platform::PathJoin(source.definitions.resourceDir, kFormsFolder);
        load.looseName = name + ".BMP";
    }
    return Resolve(registry, noCache, load, createIfMissing, [&request] { request.Paint.clear(); });
}

}  // namespace zorbrix
