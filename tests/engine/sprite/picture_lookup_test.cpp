/*
 * Checks how slide, effect, cursor, panel and form records are turned into pictures that a
 * registry keeps. The fixture builds two archives in memory and a temporary folder, then points a
 * DefinitionContext at them. A test combines that context with a colour into a PictureSource and
 * hands it to a lookup function with a registry and a record. Results show in the returned
 * pointer, in the record's PictureIndex and in the registry's count. A failed lookup can also
 * change the record, so most cases start with a fresh record and registry.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/sprite/one_interface.h"
#include "engine/sprite/picture_lookup.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/jpeg.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

// A 40 x 20 picture: black (the key) on the left half, grey on the right.
platform::Image TwoTone() {
    platform::Image image = platform::makeImage(40, 20, 0x808080);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Pixels lie row by row: x = 3, y = 2 is element 2 * 40 + 3 = 83.
            image.rgb[static_cast<std::size_t>(y) * 40 + x] = 0;
        }
    }
    return image;
}

std::vector<std::uint8_t> Bmp() {
    return platform::encodeBmp(TwoTone());
}

// Archive JPEG items carry an int32 length before the data.
std::vector<std::uint8_t> JpegItem() {
    std::vector<std::uint8_t> data = platform::encodeJpeg(TwoTone());
    ByteWriter w;
    w.I32(static_cast<std::int32_t>(data.size()));
    w.Bytes(data);
    return w.Take();
}

// The identifier is one-based: 62 selects units_[61], "Ball". Together with the state it picks the
// archive item, so state 4 reads Ball_Move, while the picture argument is the name the registry
// files the result under. A 10 x 20 pattern cuts the 40 x 20 picture into 4 frames.
TOneSlide Slide(std::int32_t idName, std::int32_t state, std::string picture) {
    TOneSlide s;
    s.IDName = idName;
    s.IDCondition = state;
    s.IDSlide = std::move(picture);
    s.PatternWidth = 10;
    s.PatternHeight = 20;
    return s;
}

class PictureLookup : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's folders.
        dir_ =
            fs::temp_directory_path() / ("zorbrix-pictures-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_ / "Forms");
        // The slash at the end is needed because WriteLoose appends the file name to this string
        // as it is.
        resourceDir_ = dir_.string() + "/";

        // The index is the identifier minus one, so these are units 62, 1 and 3 and element 1. The
        // other entries stay empty, which the case "class without a name" relies on.
        units_[61] = "Ball";
        units_[0] = "Paddle";
        units_[2] = "../Escape";
        elements_[0] = "Stars";

        ArchiveBuilder pack;
        // The states used here are 1 Birth, 3 Work, 4 Move and 7 Sail. State 2 has no Ball item on
        // purpose, so that it can serve as the missing one.
        pack.AddItem("BMP_Unit", "Ball_Move", Bmp());
        pack.AddItem("BMP_Unit", "Ball_Birth", JpegItem());
        // Ball_Work has only a GIF signature and Ball_Sail a BMP signature with far too few bytes
        // for a header, so neither can give a picture.
        pack.AddItem("BMP_Unit", "Ball_Work", std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0});
        pack.AddItem("BMP_Unit", "Ball_Sail", std::vector<std::uint8_t>{'B', 'M', 1, 2, 3});
        pack.AddItem("BMP_MapElement", "Stars", Bmp());
        pack.AddItem("BMP_Effects", "Spark", Bmp());
        // "Digits" is in two sections in two formats, so a test can tell by the transparency which
        // section was read.
        pack.AddItem("BMP_Font", "Digits", Bmp());
        pack.AddItem("BMP_Interface", "Digits", JpegItem());
        levelPack_ = std::make_unique<TGPResource>("Pack.ig", pack.Build());

        ArchiveBuilder content;
        content.AddItem("BMP_Cursors", "Arrow", Bmp());
        content.AddItem("BMP", "Button", Bmp());
        contentArchive_ = std::make_unique<TGPResource>("Demo2.bif", content.Build());
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // archive that did not read.
        ASSERT_EQ(levelPack_->ReadStatus(), 0);
        ASSERT_EQ(contentArchive_->ReadStatus(), 0);

        // Three tables stay empty: the effect, cursor and panel tests put the item name straight
        // into the record's IDClasse.
        definitions_.names = ClassNameTables{units_, elements_, {}, {}, {}};
        definitions_.resourceDir = resourceDir_;
        // The context gets plain pointers; the fixture's unique_ptr members keep the ownership.
        definitions_.levelArchive = levelPack_.get();
        definitions_.contentArchive = contentArchive_.get();
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dir_, ec);
    }
    void WriteLoose(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // Binary mode keeps the bytes as they are on platforms that translate line ends. The
        // stream is closed on return, so a lookup that follows sees the whole file.
        std::ofstream out(resourceDir_ + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    PictureSource Source() { return PictureSource{definitions_, 0}; }
    // Clears both archive pointers in a copy of the context, which leaves only the files in the
    // folder to look in. The copy is a member and so outlives this call.
    PictureSource LooseSource() {
        loose_ = definitions_;
        loose_.levelArchive = nullptr;
        loose_.contentArchive = nullptr;
        return PictureSource{loose_, 0};
    }

    fs::path dir_;
    std::string resourceDir_;
    // One name for each identifier from 1 to 166, which makes 167 the first one past the end.
    std::array<std::string, 166> units_;
    std::array<std::string, 17> elements_;
    std::unique_ptr<TGPResource> levelPack_;
    std::unique_ptr<TGPResource> contentArchive_;
    // Members are destroyed in reverse order, so both contexts go before the archives they point
    // to.
    DefinitionContext definitions_;
    DefinitionContext loose_;
};

TEST_F(PictureLookup, UnitPictureIsLoadedOnceThenFoundByName) {
    TDXRegisterAnimate registry;
    TOneSlide slide = Slide(62, 4, "BallMove");
    platform::Picture* first = UnitPicture(registry, Source(), slide);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(slide.PictureIndex, 0);
    EXPECT_EQ(first->PatternCount(), 4);

    // Another object of the class takes the slide again: the index cache is reset, the name
    // still finds the item.
    slide.PictureIndex = -1;
    EXPECT_EQ(UnitPicture(registry, Source(), slide), first);
    // The twin has never been loaded and differs in letter case, so only a search by name can lead
    // it to the first picture. The count of 1 shows that nothing was loaded twice.
    TOneSlide twin = Slide(62, 4, "ballmove");
    EXPECT_EQ(UnitPicture(registry, Source(), twin), first);
    EXPECT_EQ(registry.Count(), 1u);
}

TEST_F(PictureLookup, UnitSlidesWithoutAPictureGetNone) {
    struct Case {
        const char* what;
        std::int32_t idName;
        std::int32_t state;
        const char* picture;
        // Set where the failure must be remembered by an IDName of -1. For the other cases IDName
        // is not checked.
        bool marked;
    };
    const Case cases[] = {
        {"name index 0", 0, 4, "P", true},       {"name index 167", 167, 4, "P", true},
        {"name index -1", -1, 4, "P", true},     {"empty picture name", 62, 4, "", false},
        {"picture name No", 62, 4, "No", false}, {"state outside 1..7", 62, 8, "P", true},
        {"missing item", 62, 2, "P", true},      {"GIF is never decoded", 62, 3, "P", true},
        {"broken BMP", 62, 7, "P", true},        {"class without a name", 5, 4, "P", true},
    };
    for (const Case& c : cases) {
        // A new registry for each case makes the count of 0 a statement about that case alone.
        TDXRegisterAnimate registry;
        TOneSlide slide = Slide(c.idName, c.state, c.picture);
        EXPECT_EQ(UnitPicture(registry, Source(), slide), nullptr) << c.what;
        EXPECT_EQ(registry.Count(), 0u) << c.what;
        if (c.marked) {
            EXPECT_EQ(slide.IDName, -1) << c.what;
        }
    }
}

TEST_F(PictureLookup, TransparencyFollowsTheKindOfPicture) {
    TDXRegisterAnimate units;
    // The two picture names must differ, as both slides share a registry and the second would
    // otherwise be given the first one's picture.
    TOneSlide bmp = Slide(62, 4, "A");
    TOneSlide jpeg = Slide(62, 1, "B");
    const PictureSource source{definitions_, 0x000000};
    ASSERT_NE(UnitPicture(units, source, bmp), nullptr);
    ASSERT_NE(UnitPicture(units, source, jpeg), nullptr);
    EXPECT_TRUE(units.At(bmp.PictureIndex)->Transparent());
    EXPECT_EQ(units.At(bmp.PictureIndex)->ColourKey(), 0);
    EXPECT_FALSE(units.At(jpeg.PictureIndex)->Transparent());

    TDXRegisterElement elements;
    TOneSlide element = Slide(1, 1, "Stars");
    ASSERT_NE(ElementPicture(elements, source, element, true), nullptr);
    EXPECT_FALSE(elements.At(element.PictureIndex)->Transparent());

    // The class table says "Ball" but the file is in lower case, so on a case-sensitive file
    // system the lookup itself has to disregard letter case.
    WriteLoose("ball_move.bmp", Bmp());
    TDXRegisterAnimate loose;
    TOneSlide fromFile = Slide(62, 4, "A");
    ASSERT_NE(UnitPicture(loose, LooseSource(), fromFile), nullptr);
    EXPECT_TRUE(loose.At(fromFile.PictureIndex)->Transparent());
}

TEST_F(PictureLookup, PatternSizeComesFromTheDefinitionAndFallsBackToOneFrame) {
    const std::pair<std::int32_t, std::int32_t> sizes[] = {{10, 20}, {0, 20},  {10, 0},
                                                           {-1, 5},  {41, 20}, {10, 21}};
    for (auto [w, h] : sizes) {
        // All sizes use the picture name "A"; with a shared registry the later ones would get the
        // picture already cut for the first size.
        TDXRegisterAnimate registry;
        TOneSlide slide = Slide(62, 4, "A");
        slide.PatternWidth = w;
        slide.PatternHeight = h;
        platform::Picture* p = UnitPicture(registry, Source(), slide);
        ASSERT_NE(p, nullptr);
        // A pattern has to be positive and no larger than the picture: 10 x 20 gives 4 * 1 = 4
        // frames, while 41 x 20 and 10 x 21 give 1. The division below runs only when this holds,
        // so a width of 0 never divides.
        const bool fits = w > 0 && h > 0 && w <= 40 && h <= 20;
        EXPECT_EQ(p->PatternCount(), fits ? (40 / w) * (20 / h) : 1) << w << " x " << h;
    }
}

TEST_F(PictureLookup, LooseFilesAreTheFallbackWithoutAnArchive) {
    TDXRegisterAnimate registry;
    TOneSlide missing = Slide(62, 4, "A");
    // A missing loose file throws, while a missing archive item just gives null. The record is
    // marked before the exception leaves, which is why the second call returns null quietly.
    EXPECT_THROW(UnitPicture(registry, LooseSource(), missing), EFOpenError);
    EXPECT_EQ(missing.IDName, -1);
    EXPECT_EQ(UnitPicture(registry, LooseSource(), missing), nullptr);  // not looked for again

    WriteLoose("Paddle_Work.BMP", {'B', 'M', 0});
    TOneSlide broken = Slide(1, 3, "P");
    EXPECT_ANY_THROW(UnitPicture(registry, LooseSource(), broken));
    EXPECT_EQ(broken.IDName, -1);

    // A unit name that would leave the resource folder counts as missing, quietly.
    TOneSlide escaping = Slide(3, 4, "E");
    EXPECT_EQ(UnitPicture(registry, LooseSource(), escaping), nullptr);
    EXPECT_EQ(registry.Count(), 0u);
}

TEST_F(PictureLookup, ElementPicturesAreLoadedOnlyOnRequest) {
    TDXRegisterElement registry;
    TOneSlide slide = Slide(1, 1, "Stars");
    // The last argument permits loading only. With false an absent picture gives null and leaves
    // the record usable, and one already in the registry is still found, as the last check shows.
    EXPECT_EQ(ElementPicture(registry, Source(), slide, false), nullptr);
    EXPECT_EQ(slide.IDName, 1);
    EXPECT_NE(ElementPicture(registry, Source(), slide, true), nullptr);
    slide.PictureIndex = -1;
    EXPECT_NE(ElementPicture(registry, Source(), slide, false), nullptr);
}

TEST_F(PictureLookup, EffectCursorAndPanelRecords) {
    TDXRegisterEffects effects;
    TOneEffects spark;
    spark.IDName = 7;
    spark.IDClasse = "Spark";
    EXPECT_NE(EffectPicture(effects, Source(), spark), nullptr);
    TOneEffects gone;
    gone.IDName = 8;
    gone.IDClasse = "Gone";
    // An effect that fails loses its IDClasse and keeps its IDName, the reverse of a unit slide.
    EXPECT_EQ(EffectPicture(effects, Source(), gone), nullptr);
    EXPECT_EQ(gone.IDName, 8) << "the cache still finds the record by its identifier";
    EXPECT_EQ(gone.IDClasse, "");

    TDXRegisterCursor cursors;
    TOneCursor arrow;
    arrow.IDClasse = "Arrow";
    EXPECT_NE(CursorPicture(cursors, Source(), arrow), nullptr);

    // The same name is a font picture for a font record and a HUD picture otherwise.
    TDXRegisterPanel fonts;
    TLineFont font;
    font.IDClasse = "Digits";
    ASSERT_NE(PanelPicture(fonts, Source(), font), nullptr);
    EXPECT_TRUE(fonts.At(font.PictureIndex)->Transparent());
    // A second registry is needed, since "Digits" would otherwise be found by name as the font's
    // picture.
    TDXRegisterPanel panels;
    TOneInterface hud;
    hud.IDClasse = "Digits";
    ASSERT_NE(PanelPicture(panels, Source(), hud), nullptr);
    EXPECT_FALSE(panels.At(hud.PictureIndex)->Transparent());
}

TEST_F(PictureLookup, FormPictures) {
    TDXRegisterForms registry;
    std::string paint = "Button";
    // The request refers to the caller's string, so a failed lookup can clear it. A 10 x 10
    // pattern cuts the 40 x 20 picture into 4 * 2 = 8 frames.
    FormPictureRequest request{paint, 10, 10, 0x808080};
    EXPECT_EQ(FormPicture(registry, Source(), request, false), nullptr);
    platform::Picture* p = FormPicture(registry, Source(), request, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PatternCount(), 8);
    EXPECT_TRUE(p->Transparent());
    EXPECT_NE(p->ColourKey(), 0) << "the widget's own transparent colour";
    EXPECT_EQ(FormPicture(registry, Source(), request, false), p);

    std::string tall = "Tall";
    FormPictureRequest missing{tall, 10, 30, 0};
    EXPECT_EQ(FormPicture(registry, Source(), missing, true), nullptr);
    EXPECT_EQ(tall, "") << "a failure clears the Paint name";

    // Without the archive the loose file in Forms is used; a pattern taller than the picture
    // keeps the whole picture as one frame.
    {
        auto bytes = Bmp();
        // The inner block closes the stream, and so flushes the file, before the lookup reads it.
        std::ofstream out(dir_ / "Forms" / "Panel.bmp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TDXRegisterForms loose;
    std::string panel = "PANEL";
    FormPictureRequest tallPattern{panel, 10, 30, 0};
    platform::Picture* whole = FormPicture(loose, LooseSource(), tallPattern, true);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->PatternCount(), 1);

    // Images take their picture from the resource folder with their own transparency.
    WriteLoose("Logo.BMP", Bmp());
    std::string logo = "Logo";
    // Neither archive holds a "Logo", so the file must be found although Source() has both. The
    // last field turns transparency off, which the final check confirms.
    FormPictureRequest image{logo, 0, 0, 0, true, false};
    platform::Picture* picture = FormPicture(loose, Source(), image, true);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->Transparent());
}

}  // namespace
}  // namespace zorbrix
