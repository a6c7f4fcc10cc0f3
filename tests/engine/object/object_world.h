/*
 * Supplies the in-memory world that the object tests run against. A builder collects unit and
 * effect classes by id; the ObjectWorld constructor writes them as pack items with solid pictures
 * and starts a kernel on that pack. Tests then make objects through a nation and reach the pools,
 * settings, map and display through the same struct. The animation caches lie outside the world
 * and are cleared when one starts and ends, so two worlds must not overlap in time.
 */
#pragma once

// A small world built in code for object tests: a level pack in memory with unit slides, class
// definitions, effect definitions and their pictures; a kernel with the object and phantom
// pools, a display with a real back surface and the game's 9 x 9 map.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/sprite/animation_caches.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/resource.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/surface16.h"
#include "platform/video/input_state.h"
#include "platform/video/timer_environment.h"

namespace zorbrix::testing {

// The back surface is a real one, so tests can draw and then read pixels. The cursor stays at 0,
// 0; pointer tests set MouseX and MouseY in the kernel instead.
class ObjectDisplay : public IKernelDisplay {
public:
    ObjectDisplay() : surface(800, 600) {}
    platform::Surface16& BackSurface() override { return surface; }
    void Flip() override {}
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = 0;
        y = 0;
    }
    void SetCursorPosition(std::int32_t, std::int32_t) override {}

    platform::Surface16 surface;
};

// One unit class: the same slide for all seven states except where a test changes one.
struct UnitClass {
    std::string name;
    TGPGeneralObject definition;
    // Clearing hasDefinition leaves out the GeneralObject_Unit item. Clearing hasSlides leaves out
    // the pictures too, whatever hasPictures says.
    bool hasDefinition = true;
    bool hasSlides = true;
    std::array<TOneSlide, 7> slides;
    // A picture for each state: width x height, one colour (0 = none).
    std::uint32_t colour = 0x20A0F0;
    bool hasPictures = true;
};

// Gives the seven states the same single-frame slide, numbered from 1 in IDCondition. IDName isn't
// set here, because the class id is first known to the builder; ObjectWorld fills it in.
inline UnitClass MakeUnit(std::string name, std::int32_t width, std::int32_t height, TGPRect box) {
    UnitClass unit;
    unit.name = std::move(name);
    for (int i = 0; i < 7; ++i) {
        TOneSlide& s = unit.slides[static_cast<std::size_t>(i)];
        s.IDCondition = i + 1;
        s.IDSlide = unit.name + "_" + std::to_string(i + 1);
        s.PatternWidth = width;
        s.PatternHeight = height;
        s.LinesWidth = 1;
        s.LinesHeight = 1;
        s.BaseLeft = box.Left;
        s.BaseTop = box.Top;
        s.BaseRight = box.Right;
        s.BaseBottom = box.Bottom;
    }
    unit.definition.DefaultSlide = 2;
    return unit;
}

struct EffectClass {
    std::string name;
    TOneEffects definition;
    std::uint32_t colour = 0xF0A020;
};

// Builds the pack, then the kernel over it.
class ObjectWorldBuilder {
public:
    // A second class under the same id replaces the first, so a test can start from a shared
    // builder and change one class.
    ObjectWorldBuilder& Unit(std::int32_t id, UnitClass unit) {
        units_[id] = std::move(unit);
        return *this;
    }
    ObjectWorldBuilder& Effect(std::int32_t id, EffectClass effect) {
        effects_[id] = std::move(effect);
        return *this;
    }
    // Any further item of the pack (weapon definitions, scripts).
    ObjectWorldBuilder& Item(std::string section, std::string name, std::vector<std::uint8_t> bytes) {
        items_.push_back({std::move(section), std::move(name), std::move(bytes)});
        return *this;
    }
    const std::map<std::int32_t, UnitClass>& Units() const { return units_; }
    const std::map<std::int32_t, EffectClass>& Effects() const { return effects_; }

    struct ExtraItem {
        std::string section;
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<ExtraItem>& Items() const { return items_; }

private:
    std::map<std::int32_t, UnitClass> units_;
    std::map<std::int32_t, EffectClass> effects_;
    std::vector<ExtraItem> items_;
};

template <class R>
std::vector<std::uint8_t> RecordBytes(const R& record) {
    ByteWriter w;
    WriteRecord(w, record);
    return w.Take();
}

// Sizes below 1 become 1, so a class without a pattern size still gets a picture.
inline std::vector<std::uint8_t> SolidBmp(int width, int height, std::uint32_t colour) {
    return platform::encodeBmp(platform::makeImage(width > 0 ? width : 1, height > 0 ? height : 1, colour));
}

struct ObjectWorld {
    // Input, when given, is the kernel's input state (the kernel then polls it every tick).
    explicit ObjectWorld(const ObjectWorldBuilder& builder, std::uint32_t seed = 7,
                         platform::InputState* input = nullptr) {
        // Slides or definitions from a former world, which a test may have edited, must not be
        // found in place of this pack's.
        ClearAnimationCaches();
        ArchiveBuilder pack;
        for (const auto& [id, unit] : builder.Units()) {
            // Class ids count from 1 and use entry id - 1 of the name table, so unit ids run from
            // 1 to 166 and effect ids from 1 to 35.
            units[static_cast<std::size_t>(id - 1)] = unit.name;
            if (unit.hasSlides) {
                // A copy, since the builder is const and can serve several worlds while the slides
                // need their class id.
                std::array<TOneSlide, 7> slides = unit.slides;
                for (TOneSlide& s : slides) {
                    s.IDName = id;
                }
                ByteWriter w;
                WriteUnitSlides(w, slides);
                pack.AddItem("Classes_Unit", unit.name, w.Take());
                if (unit.hasPictures) {
                    for (int state = 0; state < 7; ++state) {
                        // The picture spans the whole sheet, pattern size times line count. A
                        // count of 0 is taken as 1, so a 32 pixel pattern still gives a width of
                        // 32.
                        const TOneSlide& s = slides[static_cast<std::size_t>(state)];
                        pack.AddItem("BMP_Unit", unit.name + "_" + std::string(kStateNames[state]),
                                     SolidBmp(s.PatternWidth * std::max(1, s.LinesWidth),
                                              s.PatternHeight * std::max(1, s.LinesHeight), unit.colour));
                    }
                }
            }
            if (unit.hasDefinition) {
                pack.AddItem("GeneralObject_Unit", unit.name, RecordBytes(unit.definition));
            }
        }
        for (const auto& [id, effect] : builder.Effects()) {
            effects[static_cast<std::size_t>(id - 1)] = effect.name;
            TOneEffects d = effect.definition;
            d.IDName = id;
            d.IDClasse = effect.name;
            pack.AddItem("Classes_Effects", effect.name, RecordBytes(d));
            pack.AddItem("BMP_Effects", effect.name,
                         SolidBmp(d.PatternWidth * std::max(1, d.LinesWidth),
                                  d.PatternHeight * std::max(1, d.LinesHeight), effect.colour));
        }
        for (const auto& item : builder.Items()) {
            pack.AddItem(item.section, item.name, item.bytes);
        }

        TKernelDevices devices;
        devices.Display = &display;
        devices.RandomSeed = seed;
        devices.Input = input;
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        InstallObjectPools(*kernel);
        // Puts 9 x 9 cells of 64 pixels at 34, 48 on the screen; the pixel positions that tests
        // expect of map objects include these offsets.
        TGPMap::Create(*kernel, 0, 34, 48, 9, 9, 9, 9, 64);
        kernel->SetLevelArchive(std::make_unique<TGPResource>("Pack.ig", pack.Build()));
        // Units fill the first table and effects the fourth. These names are the same ones the
        // pack items were stored under, which is how an id leads to its item.
        kernel->SetClassNames(ClassNameTables{units, {}, {}, effects, {}});
    }
    ~ObjectWorld() {
        // The kernel goes first, because its sprites may still point at entries that clearing the
        // caches removes.
        kernel.reset();
        ClearAnimationCaches();
    }

    TGPNation& Nation(std::uint32_t key) { return kernel->NationByKey(key); }
    // Gives null when the nation's result isn't a TGPObject, so tests that expect another kind of
    // sprite can't use it.
    TGPObject* Make(std::uint32_t key, std::int32_t idClass, std::int32_t x = 0, std::int32_t y = 0) {
        return dynamic_cast<TGPObject*>(Nation(key).NewObject(x, y, idClass, false));
    }
    // The unchecked casts rely on InstallObjectPools having put these pool types under the two
    // kinds.
    TStackObject& Objects() { return static_cast<TStackObject&>(*kernel->Pool(sk_Object)); }
    TStackPhantom& Phantoms() { return static_cast<TStackPhantom&>(*kernel->Pool(sk_Phantom)); }
    TObjectSettings& Settings() { return Objects().Settings(); }
    TGPMap& Map() { return *kernel->Map(); }

    // Declared before kernel, which holds a pointer to it: members are destroyed in reverse order,
    // so the display outlives the kernel.
    ObjectDisplay display;
    std::array<std::string, 166> units;
    std::array<std::string, 35> effects;
    std::unique_ptr<TGPKernel> kernel;
};

// Counts the events an object's script would run.
class CountingScript : public IObjectScript {
public:
    explicit CountingScript(std::map<TCodeEvent, int>& counts) : counts_(counts) {}
    void Run(TCodeEvent event) override {
        // The count rises before the callback, so onRun sees the current event included.
        ++counts_[event];
        if (onRun) {
            onRun(event);
        }
    }
    std::function<void(TCodeEvent)> onRun;

private:
    std::map<TCodeEvent, int>& counts_;
};

}  // namespace zorbrix::testing
