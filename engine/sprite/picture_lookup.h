#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sprite/definition_context.h"
#include "engine/sprite/dx_register.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_slide.h"
#include "platform/graphics/picture.h"

namespace zorbrix {

// Archive sections of the picture kinds.
inline constexpr std::string_view kUnitPictureSection = "BMP_Unit";
inline constexpr std::string_view kElementPictureSection = "BMP_MapElement";
inline constexpr std::string_view kCursorPictureSection = "BMP_Cursors";
inline constexpr std::string_view kEffectPictureSection = "BMP_Effects";
inline constexpr std::string_view kFontPictureSection = "BMP_Font";
inline constexpr std::string_view kInterfacePictureSection = "BMP_Interface";
inline constexpr std::string_view kFormPictureSection = "BMP";
// Loose form pictures lie in this folder below the resource folder.
inline constexpr std::string_view kFormsFolder = "Forms/";

// What the picture getters take from the kernel: its archives, the name tables and the resource
// folder (through the definition context) and the colour that loaded pictures treat as
// transparent (0x00RRGGBB, black in the game).
struct PictureSource {
    const DefinitionContext& definitions;
    std::uint32_t transparentColor = 0;
};

// The getters return the registry's picture for a definition, loading it on first request, or
// nullptr. A definition whose picture cannot be had is marked unusable and never looked for
// again: a slide gets IDName -1, an effect or cursor record an empty picture name. The index of
// the picture is kept in the definition's PictureIndex. A picture missing from its archive gives
// nullptr quietly; a loose file that cannot be read throws (EFOpenError, or the decoder's
// platform::ImageFormatError) after marking the definition. Names from data that would leave the
// resource folder count as missing.
//
// Pictures from an archive are transparent when they are BMP files and opaque when JPEG; loose
// files are transparent; map element pictures are always opaque.

// A state of a unit class: item "<unit name>_<state name>" of the level pack's "BMP_Unit", else
// the loose file "<unit name>_<state name>.BMP". Registered under the slide's IDSlide.
platform::Picture* UnitPicture(TDXRegisterAnimate& registry, const PictureSource& source, TOneSlide& slide);

// A map element: item "<element name>" of the level pack's "BMP_MapElement", else the loose file
// "<element name>.BMP". Only looked up, never loaded, unless CreateIfMissing.
platform::Picture* ElementPicture(TDXRegisterElement& registry, const PictureSource& source, TOneSlide& slide,
                                  bool createIfMissing);

// A cursor: its picture name in the content archive's "BMP_Cursors", else "<name>.BMP".
platform::Picture* CursorPicture(TDXRegisterCursor& registry, const PictureSource& source,
                                 TOneCursor& cursor);

// An effect: its picture name in the level pack's "BMP_Effects", else "<name>.BMP".
platform::Picture* EffectPicture(TDXRegisterEffects& registry, const PictureSource& source,
                                 TOneEffects& effect);

// A font (a TLineFont record, from "BMP_Font") or a HUD interface picture (any other effect
// record, from "BMP_Interface"), both from the level pack, else "<name>.BMP".
platform::Picture* PanelPicture(TDXRegisterPanel& registry, const PictureSource& source,
                                TOneEffects& definition);

// What a widget or an image tells about its picture.
struct FormPictureRequest {
    std::string& Paint;  // the picture name; cleared when the picture cannot be had
    std::int32_t PatternWidth = 0;
    std::int32_t PatternHeight = 0;
    std::uint32_t TransparentColor = 0;
    // Images that load from loose files: "<Paint>.BMP" in the resource folder itself, drawn with
    // the image's own transparency. Widgets: archive first, loose files in "Forms/".
    bool ImageFile = false;
    bool Transparent = true;
};

// A form or widget picture: item Paint of the content archive's "BMP", else "Forms/<Paint>.BMP".
// The pattern size is the widget's when the picture is at least that wide and high, else the whole
// picture is one frame; the transparent colour is the widget's. Looked up only, unless
// CreateIfMissing. Failures clear Paint.
platform::Picture* FormPicture(TDXRegisterForms& registry, const PictureSource& source,
                               FormPictureRequest& request, bool createIfMissing);

}  // namespace zorbrix
