/*
 * Turns a class or record identifier into a definition read from an archive entry or a loose file.
 * Each public loader checks the identifier's range, translates it to a name through the context's
 * tables and picks the section, extension and archive. The two helpers then open the input and
 * parse it: LoadOne for a single record, LoadSlidesInto for a run of slides.
 */
#include "engine/sprite/animation_loaders.h"

namespace zorbrix {

namespace {

// Identifiers are 1-based and the upper bound is included: with a count of 17, both 1 and 17 pass
// while 0 and 18 fail.
bool InRange(std::int32_t id, int count) {
    return id >= 1 && id <= count;
}

// If ReadRecord throws, the unique_ptr frees the partly filled record, so the caller gets either a
// complete record or the exception.
template <class R>
std::unique_ptr<R> LoadOne(TGPResource* archive, std::string_view section, const DefinitionContext& context,
                           std::string_view name, std::string_view extension) {
    auto input = DefinitionInput::Open(archive, section, context.resourceDir, name, extension);
    if (!input) {
        return nullptr;
    }
    auto record = std::make_unique<R>();
    ReadRecord(input->Reader(), *record);
    return record;
}

bool LoadSlidesInto(const DefinitionContext& context, std::string_view section, std::string_view name,
                    std::string_view extension, int count, TListOneSlide& list) {
    auto input = DefinitionInput::Open(context.levelArchive, section, context.resourceDir, name, extension);
    if (!input) {
        return false;
    }
    // All slides are read before any joins the list, so a malformed entry leaves it untouched.
    std::vector<std::unique_ptr<TOneSlide>> slides;
    // The slides lie one after another in the same input, each read going on where the last one
    // ended. A unit entry must therefore hold at least kUnitStateCount records, which is 7; a map
    // element needs 1.
    for (int i = 0; i < count; ++i) {
        auto slide = std::make_unique<TOneSlide>();
        ReadRecord(input->Reader(), *slide);
        slides.push_back(std::move(slide));
    }
    for (auto& slide : slides) {
        list.Add(std::move(slide));
    }
    return true;
}

}  // namespace

bool LoadUnitSlides(const DefinitionContext& context, std::int32_t idClass, TListOneSlide& list) {
    if (!InRange(idClass, kUnitClassCount)) {
        return false;
    }
    // A class without a name needs no check of its own here, because DefinitionInput::Open gives
    // none for an empty name and the result is false.
    return LoadSlidesInto(context, kUnitSlidesSection, TableEntry(context.names.units, idClass), ".ss",
                          kUnitStateCount, list);
}

bool LoadElementSlide(const DefinitionContext& context, std::int32_t idClass, TListOneSlide& list) {
    if (!InRange(idClass, kElementClassCount)) {
        return false;
    }
    std::string_view name = TableEntry(context.names.elements, idClass);
    if (name.empty()) {
        return false;
    }
    return LoadSlidesInto(context, kElementSlidesSection, name, ".se", 1, list);
}

std::unique_ptr<TOneCursor> LoadCursorDef(const DefinitionContext& context, std::int32_t id) {
    if (!InRange(id, kCursorCount)) {
        return nullptr;
    }
    return LoadOne<TOneCursor>(context.contentArchive, kCursorsSection, context,
                               TableEntry(context.names.cursors, id), ".cr");
}

std::unique_ptr<TOneEffects> LoadEffectDef(const DefinitionContext& context, std::int32_t id) {
    if (!InRange(id, kEffectClassCount)) {
        return nullptr;
    }
    return LoadOne<TOneEffects>(context.levelArchive, kEffectsSection, context,
                                TableEntry(context.names.effects, id), ".ef");
}

std::unique_ptr<TOneInterface> LoadInterfaceDef(const DefinitionContext& context, std::int32_t id) {
    if (!InRange(id, kInterfaceClassCount)) {
        return nullptr;
    }
    return LoadOne<TOneInterface>(context.levelArchive, kInterfaceSection, context,
                                  TableEntry(context.names.interfaces, id), ".si");
}

}  // namespace zorbrix
