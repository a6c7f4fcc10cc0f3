/*
 * Checks the stored form of the definition records, going both ways. Sample records are written
 * and read back for comparison, while other tests build the bytes by hand with StreamBytes, so
 * that an error shared by writer and reader would still show. A property equal to its default is
 * normally left out, and one absent from a stream keeps its default, so the declared defaults are
 * part of the format. Bad input is expected to fail with EReadError and a message that names the
 * problem. The last tests cover the weapon list, kept as text until ParseWeaponList turns it into
 * numbers, and the fixed weapon names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/gp_weapon_structure.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_interface.h"
#include "engine/sprite/one_slide.h"
#include "engine/sprite/stream_bytes.h"

namespace zorbrix {
namespace {

using test::StreamBytes;

// Reads one record and also requires that it used up the input; leftover bytes are reported, but
// the record is still returned so that the caller's comparison runs too.
template <class R>
R ReadBack(const std::vector<std::uint8_t>& bytes) {
    ByteReader r(bytes);
    R record;
    ReadRecord(r, record);
    EXPECT_EQ(r.Remaining(), 0u);
    return record;
}

// Omit skips properties that equal their defaults, while Write stores them all; both forms must
// read back to the same record.
template <class R>
std::vector<std::uint8_t> Bytes(const R& record, DefaultValues defaults = DefaultValues::Omit) {
    ByteWriter w;
    WriteRecord(w, record, defaults);
    return w.Take();
}

// Records with every stored property away from its default.
TOneSlide SomeSlide() {
    TOneSlide s;
    s.Name = "Slide";
    s.Tag = 7;
    s.IDName = 62;
    s.IDCondition = 4;
    s.IDSlide = "Ball_Move";
    s.IDWav = 3;
    s.PatternHeight = 16;
    s.PatternWidth = 18;
    s.LinesHeight = 4;
    s.LinesWidth = 8;
    s.BaseLeft = 1;
    s.BaseTop = 2;
    s.BaseRight = 17;
    // A negative value, to show that the sign survives the narrow integer form.
    s.BaseBottom = -15;
    s.HTicksPerChange = 170;
    // The largest value a Byte property can hold.
    s.WTicksPerChange = 255;
    s.StyleHTicks = TStyleHTicks::sh_RandomAnimation;
    s.Cursor = 2;
    s.Velocity = 100000;
    s.Ord_Default = 1;
    s.Type_Ord_Default = 14;
    s.StyleAniSprite = TStyleAniSprite::swOnce;
    s.IncSize = 2;
    s.IncSizeH = 3;
    s.DefaultAniSprite = 5;
    s.AnimationSprite = 6;
    // The lowest int32, which needs the widest integer form used here.
    s.fiInteger = std::numeric_limits<std::int32_t>::min();
    return s;
}

TOneCursor SomeCursor() {
    TOneCursor c;
    c.IDName = 4;
    c.IDClasse = "Cursor_Wait";
    // Zero counts as a changed value here, because the default is -1.
    c.IDWav = 0;
    c.PatternHeight = 32;
    c.PatternWidth = 32;
    c.LinesHeight = 1;
    c.LinesWidth = 8;
    c.HTicksPerChange = 3;
    c.WTicksPerChange = 1;
    c.TimeLifes = 16;
    c.RetIDName = 1;
    c.OffsetX = 16;
    c.OffsetY = -16;
    c.fiInteger = 9;
    return c;
}

// Sets the 16 properties that effects, line fonts and interfaces have in common; being a template,
// it fills all three without converting between them. The callers add what is particular to their
// record.
template <class E>
void FillEffect(E& e) {
    e.IDName = 35;
    e.IDClasse = "Blast";
    e.IDWav = 12;
    e.PatternHeight = 40;
    e.PatternWidth = 41;
    e.LinesHeight = 1;
    e.LinesWidth = 12;
    e.HTicksPerChange = 2;
    e.WTicksPerChange = 9;
    e.TimeLifes = 3;
    e.RetIDName = 34;
    e.VisibleForCursor = 1;
    // Has no exact binary form, so it shows that a double comes back bit for bit after being
    // stored as an extended value.
    e.fiReal = -2.5e-7;
    e.fiInteger = 77;
    e.SystemCoordinate = 1;
    e.StyleImposition = TStyleImposition::siOffset;
}

TOneEffects SomeEffect() {
    TOneEffects e;
    FillEffect(e);
    return e;
}

TLineFont SomeFont() {
    TLineFont f;
    FillEffect(f);
    f.IDCondition = 3;
    f.FlagAnimation = 1;
    return f;
}

// Adds the interface's own six properties to the 16 shared ones.
TOneInterface SomeInterface() {
    TOneInterface i;
    FillEffect(i);
    i.Left = 600;
    i.Top = -4;
    i.Position = 2;
    i.OffX = 5;
    i.OffY = 6;
    i.Direction = 192;
    return i;
}

TGPGeneralObject SomeClass() {
    // Sets the 22 stored properties. IDClass is not among them: it is not written to the stream
    // but given by whoever creates or loads the record.
    TGPGeneralObject g;
    g.Media = 2;
    g.CPBMoving = 1;
    g.ProcessingEvents = true;
    g.TicksPerRotate = 9;
    g.MDName = "Ball.cpc";
    g.IDWeapon = "2\r\n3\r\n8";
    // Set by hand to agree with the three lines above; nothing in this sample parses the text.
    g.SizeWeapon = 3;
    g.DefaultSlide = 2;
    g.Toughness = 256;
    g.Rotate = 1;
    g.PriceForDeath = 50;
    g.MinSpeed = 65536;
    g.MaxSpeed = 6 * 65536;
    g.MaxSpeedUp = 1.0e6;
    g.ConnectWeapon = true;
    g.CurrentWeapon = 1;
    g.MinDamage = 1;
    g.MaxDamage = 3;
    g.AddParamInt1 = 0x00050010;
    g.AddParamInt2 = 40;
    g.AddParamInt3 = 3;
    g.AddParamInt4 = 500;
    return g;
}

TGPWeaponStructure SomeWeapon() {
    TGPWeaponStructure w;
    w.MinDamage = 2;
    w.MaxDamage = 5;
    w.SoundID = -1;
    w.IDFlyType = 1;
    w.IDFlyClass = 4;
    w.FlyTimeLifes = 8;
    w.IDActionType = 1;
    w.IDActionClass = 9;
    w.ActionTimeLifes = 4;
    w.Direction = 64;
    w.OffX = 10;
    w.OffY = -10;
    // The largest value a Word property can hold.
    w.TimeOfDelays = 65535;
    w.VelX = 300;
    w.VelY = 600;
    w.RamdomDamage = true;
    w.IDEffectsClass = 11;
    w.FlagEffectClass = true;
    w.Recoil = true;
    w.ShareOfRecoil = 4;
    w.NumberOfStems = 3;
    w.AreaForStem = 20;
    w.IDSkinType = 1;
    w.IDSkinClass = 7;
    w.SkinOffX = -3;
    w.SkinOffY = 2;
    return w;
}

// Takes the record by value because it sets Name and Tag on it. alwaysDefault is the number of
// properties that a sample cannot move off their default, so that the final count still adds up.
// For a slide, 26 properties are written (Tag and the 25 set in SomeSlide), and 26 + 1 gives the
// 27 that are declared.
template <class R>
void ExpectRoundTrip(R record, std::size_t alwaysDefault = 0) {
    // Adds the class name to each failure, since the checks below are the same lines for every
    // record type.
    SCOPED_TRACE(std::string(R::ClassName));
    record.Name = "Component";
    record.Tag = -77;
    EXPECT_EQ(ReadBack<R>(Bytes(record)), record);
    EXPECT_EQ(ReadBack<R>(Bytes(record, DefaultValues::Write)), record);
    // A fresh record writes no properties and reads back as the defaults.
    EXPECT_EQ(ToComponent(R{}).properties.size(), 0u);
    EXPECT_EQ(ReadBack<R>(Bytes(R{})), R{});
    // Every stored property differs from its default in the samples, so all are written (but
    // an enumeration of one value).
    EXPECT_EQ(ToComponent(record).properties.size() + alwaysDefault, PropertiesOf<R>().size());
}

TEST(DefinitionRecords, EveryRecordRoundTrips) {
    ExpectRoundTrip(SomeSlide(), 1);
    ExpectRoundTrip(SomeCursor());
    ExpectRoundTrip(SomeEffect());
    ExpectRoundTrip(SomeFont());
    ExpectRoundTrip(SomeInterface());
    ExpectRoundTrip(SomeClass());
    ExpectRoundTrip(SomeWeapon());
}

TEST(DefinitionRecords, DefaultsAsDeclared) {
    TOneSlide s;
    EXPECT_EQ(s.IDName, 1);
    EXPECT_EQ(s.IDCondition, 1);
    EXPECT_EQ(s.IDSlide, "No");
    EXPECT_EQ(s.IDWav, -1);
    EXPECT_EQ(s.PictureIndex, -1);
    // Both the default "No" and an empty IDSlide mean that there is no picture.
    EXPECT_TRUE(s.HasNoPicture());
    s.IDSlide = "";
    EXPECT_TRUE(s.HasNoPicture());
    s.IDSlide = "Ball";
    EXPECT_FALSE(s.HasNoPicture());

    TOneCursor c;
    EXPECT_EQ(c.IDName, 1);
    EXPECT_EQ(c.IDClasse, "No");
    EXPECT_EQ(c.IDWav, -1);
    TLineFont f;
    EXPECT_EQ(f.IDName, 1);
    EXPECT_EQ(f.IDCondition, 1);
    EXPECT_EQ(f.IDWav, -1);
    EXPECT_EQ(f.IDClasse, "No");

    TGPGeneralObject g(12);
    EXPECT_EQ(g.IDClass, 12);
    // Unlike most numbers here the default is -1, so a stored 0 is a real setting and has to be
    // written out.
    EXPECT_EQ(g.AddParamInt4, -1);
    EXPECT_EQ(g.SizeWeapon, 0);
    EXPECT_EQ(TGPWeaponStructure{}, TGPWeaponStructure{});
}

TEST(DefinitionRecords, PropertiesInDeclarationOrder) {
    auto slide = PropertiesOf<TOneSlide>();
    // The 1 stands for Tag, which comes first in every record; the record's own properties follow
    // from index 1. Name is not in this list, as it is carried by the component header.
    ASSERT_EQ(slide.size(), 1u + 26u);
    EXPECT_EQ(slide[0].name, "Tag");
    EXPECT_EQ(slide[1].name, "IDName");
    EXPECT_EQ(slide[3].name, "IDSlide");
    EXPECT_EQ(slide[3].type, PropertyType::String);
    EXPECT_EQ(slide[13].name, "HTicksPerChange");
    EXPECT_EQ(slide[13].type, PropertyType::Byte);
    EXPECT_EQ(slide[21].name, "StyleAniSprite");
    ASSERT_EQ(slide[21].enumNames.size(), 5u);
    EXPECT_EQ(slide[21].enumNames[1], "swDirection");
    EXPECT_EQ(slide.back().name, "fiInteger");

    auto panel = PropertiesOf<TOneInterface>();
    // Tag, then the 16 properties shared with effects, then the interface's own six, 23 in all.
    // fiReal therefore sits at index 13, among the shared ones.
    EXPECT_EQ(panel.size(), 1u + 16u + 6u);
    EXPECT_EQ(panel[13].name, "fiReal");
    EXPECT_EQ(panel[13].type, PropertyType::Real);
    EXPECT_EQ(panel.back().name, "Direction");

    EXPECT_EQ(PropertiesOf<TLineFont>().size(), 1u + 16u + 2u);
    EXPECT_EQ(PropertiesOf<TOneCursor>().size(), 1u + 14u);
    EXPECT_EQ(PropertiesOf<TGPGeneralObject>().size(), 1u + 22u);
    auto weapon = PropertiesOf<TGPWeaponStructure>();
    EXPECT_EQ(weapon.size(), 1u + 26u);
    EXPECT_EQ(weapon[13].name, "TimeOfDelays");
    EXPECT_EQ(weapon[13].type, PropertyType::Word);
}

TEST(DefinitionRecords, WrittenBytesAreTheStoredForm) {
    TOneSlide s;
    s.IDCondition = 2;
    s.StyleAniSprite = TStyleAniSprite::swDirection;
    // Set last but expected before StyleAniSprite, because the writer follows the order of
    // declaration. As 200 is above 127, it does not fit a signed 8-bit value and is stored as
    // Int16, although the property is a Byte.
    s.HTicksPerChange = 200;
    auto expected = StreamBytes()
                        .Header("TOneSlide")
                        .Name("IDCondition")
                        .Int8(2)
                        .Name("HTicksPerChange")
                        .Int16(200)
                        .Name("StyleAniSprite")
                        .Ident("swDirection")
                        .Close()
                        .Contents();
    EXPECT_EQ(Bytes(s), expected);

    TGPGeneralObject g;
    g.ProcessingEvents = true;
    g.MaxSpeedUp = 0.5;
    // Written even though it is zero, because the default is -1; leaving it out would read back as
    // -1.
    g.AddParamInt4 = 0;
    auto expectedClass = StreamBytes()
                             .Header("TGPGeneralObject")
                             .Name("ProcessingEvents")
                             .Boolean(true)
                             .Name("MaxSpeedUp")
                             .Extended(0.5)
                             .Name("AddParamInt4")
                             .Int8(0)
                             .Close()
                             .Contents();
    EXPECT_EQ(Bytes(g), expectedClass);
}

// The bytes are made by hand because the writer would not produce them: it picks the narrowest
// integer form and writes a property once. The reader has to accept any width whose value fits,
// names in any letter case, and a repeated property.
TEST(DefinitionRecords, ReaderTakesWhatTheStoredFormAllows) {
    auto bytes = StreamBytes()
                     .Header("TOneSlide", "S")
                     .Name("idname")
                     .Int16(166)  // any letter case
                     .Name("IDCondition")
                     .Int32(7)  // Integer from int32
                     .Name("HTicksPerChange")
                     .Int32(255)  // Byte from any integer tag
                     .Name("WTicksPerChange")
                     .Int16(0)
                     .Name("IDSlide")
                     .LongString("Long")  // String from a long string
                     .Name("StyleHTicks")
                     .Ident("SH_RANDOMANIMATION")
                     .Name("StyleAniSprite")
                     .Ident("swAll")
                     .Name("Tag")
                     .Int8(-1)
                     .Name("IDWav")
                     .Int8(5)
                     .Name("IDWav")
                     .Int8(6)  // the last one wins
                     .Close()
                     .Contents();
    TOneSlide s = ReadBack<TOneSlide>(bytes);
    EXPECT_EQ(s.Name, "S");
    EXPECT_EQ(s.IDName, 166);
    EXPECT_EQ(s.IDCondition, 7);
    EXPECT_EQ(s.HTicksPerChange, 255);
    EXPECT_EQ(s.IDSlide, "Long");
    EXPECT_EQ(s.StyleHTicks, TStyleHTicks::sh_RandomAnimation);
    EXPECT_EQ(s.StyleAniSprite, TStyleAniSprite::swAll);
    EXPECT_EQ(s.Tag, -1);
    EXPECT_EQ(s.IDWav, 6);
    // Untouched properties keep their defaults.
    EXPECT_EQ(s.PatternWidth, 0);
    EXPECT_EQ(s.Name, "S");
}

TEST(DefinitionRecords, RealPropertiesTakeExtendedAndIntegerValues) {
    struct Case {
        const char* what;
        StreamBytes value;
        double expected;
    };
    long double tenth = 0.1L;
    Extended80 tenthBytes;
    std::memcpy(tenthBytes.bytes.data(), &tenth, 10);
    std::vector<Case> cases;
    cases.push_back({"zero", StreamBytes().Extended(0.0), 0.0});
    cases.push_back({"negative", StreamBytes().Extended(-3.75), -3.75});
    cases.push_back({"large", StreamBytes().Extended(1.5e300), 1.5e300});
    // The smallest positive double; it must not turn into zero on its way through the extended
    // form.
    cases.push_back({"tiny", StreamBytes().Extended(5e-324), 5e-324});
    cases.push_back({"int8", StreamBytes().Int8(-7), -7.0});
    cases.push_back({"int16", StreamBytes().Int16(1000), 1000.0});
    cases.push_back({"int32", StreamBytes().Int32(-2000000000), -2000000000.0});
    if (sizeof(long double) == 16) {
        // An extended value with more precision than a double rounds to the nearest double.
        cases.push_back({"extended 0.1", StreamBytes().Extended(tenthBytes), 0.1});
    }
    for (const Case& c : cases) {
        // Each case holds only an encoded value, which is copied byte by byte behind the property
        // name to make a full record.
        StreamBytes s;
        s.Header("TOneEffects").Name("fiReal");
        auto v = c.value.Contents();
        for (auto b : v) {
            s.Raw(b);
        }
        s.Close();
        EXPECT_EQ(ReadBack<TOneEffects>(s.Contents()).fiReal, c.expected) << c.what;
    }
}

// message is only a fragment that the error text must contain, so the wording around it may
// change. The record type to read is worked out from the bytes and is not stored here.
struct BadRecord {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

// Starts a slide whose property list is still open, so that a case can append its bad property and
// close it. The move takes the contents out of the temporary before it is destroyed.
StreamBytes Slide() {
    return std::move(StreamBytes().Header("TOneSlide"));
}

std::vector<BadRecord> BadSlides() {
    // Finite as an extended value but too large for a double, so it tests the range check and not
    // the refusal of infinities.
    Extended80 big{};
    big.bytes[8] = 0xFF;
    big.bytes[9] = 0x43;  // 2^1025
    big.bytes[7] = 0x80;
    // Each entry departs from a valid stream in one respect. Limits are tested just past the edge:
    // 256 and -1 for a Byte, 65536 for a Word. The child case ends the property list by hand and
    // then starts a second component inside the first, while the malformed one simply stops
    // without being closed.
    return {
        {"unknown property", Slide().Name("IDFoo").Int8(1).Close().Contents(),
         "Property IDFoo does not exist"},
        {"dotted property", Slide().Name("Font.Name").String("x").Close().Contents(), "does not exist"},
        {"Integer given a string", Slide().Name("IDName").String("1").Close().Contents(),
         "IDName takes an Integer"},
        {"Integer given a Boolean", Slide().Name("IDName").Boolean(true).Close().Contents(),
         "takes an Integer"},
        {"Integer given an extended", Slide().Name("IDName").Extended(1.0).Close().Contents(),
         "takes an Integer"},
        {"Byte given 256", Slide().Name("IncSize").Int16(256).Close().Contents(), "IncSize takes a Byte"},
        {"Byte given -1", Slide().Name("IncSize").Int8(-1).Close().Contents(), "takes a Byte"},
        {"String given an identifier", Slide().Name("IDSlide").Ident("No").Close().Contents(),
         "takes a String"},
        {"String given an integer", Slide().Name("IDSlide").Int8(0).Close().Contents(), "takes a String"},
        {"enumeration given an unknown name",
         Slide().Name("StyleAniSprite").Ident("swSideways").Close().Contents(),
         "one of swNo swDirection swSize swAll swOnce"},
        {"enumeration given an ordinal", Slide().Name("StyleAniSprite").Int8(1).Close().Contents(),
         "takes one of"},
        {"enumeration given true", Slide().Name("StyleHTicks").Boolean(true).Close().Contents(),
         "takes one of"},
        {"Tag given a string", Slide().Name("Tag").String("1").Close().Contents(), "Tag takes an Integer"},
        {"Name given an integer", Slide().Name("Name").Int8(1).Close().Contents(), "Name takes a String"},
        {"another class", StreamBytes().Header("TOneEffects").Close().Contents(),
         "class TOneEffects where TOneSlide"},
        {"a child component", Slide().end().Header("TOneSlide").Close().end().Contents(),
         "no child components"},
        {"malformed stream", Slide().Name("IDName").Raw(4).Raw(1).Contents(), "Stream read error"},
        {"extended beyond a double",
         StreamBytes().Header("TOneEffects").Name("fiReal").Extended(big).Close().Contents(), "double range"},
        {"infinite extended",
         StreamBytes()
             .Header("TOneEffects")
             .Name("fiReal")
             .Extended(std::numeric_limits<double>::infinity())
             .Close()
             .Contents(),
         "finite Real"},
        {"NaN extended",
         StreamBytes().Header("TOneEffects").Name("fiReal").Extended(std::nan("")).Close().Contents(),
         "finite Real"},
        {"Real given a string",
         StreamBytes().Header("TOneEffects").Name("fiReal").String("1.5").Close().Contents(),
         "fiReal takes a Real"},
        {"Boolean given an integer",
         StreamBytes().Header("TGPGeneralObject").Name("ConnectWeapon").Int8(1).Close().Contents(),
         "takes one of False True"},
        {"Word given 65536",
         StreamBytes().Header("TGPWeaponStructure").Name("TimeOfDelays").Int32(65536).Close().Contents(),
         "TimeOfDelays takes a Word"},
    };
}

// Passes only if reading throws EReadError with the expected fragment in its text. Another type of
// exception is not caught here and fails the test as a whole.
template <class R>
void ExpectReadError(const std::vector<std::uint8_t>& bytes, const char* what, const char* message) {
    ByteReader r(bytes);
    R record;
    try {
        ReadRecord(r, record);
        ADD_FAILURE() << what << ": no error";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << what << ": " << e.what();
    }
}

TEST(DefinitionRecords, BadPropertiesFailWithTheReadingMachinerysError) {
    for (const BadRecord& bad : BadSlides()) {
        // The stream begins with the length of the class name, followed by its characters, so the
        // name can be cut out without a reader. This decides which record type the bytes are read
        // into.
        std::string cls(reinterpret_cast<const char*>(bad.bytes.data()) + 1,
                        bad.bytes.empty() ? 0 : bad.bytes[0]);
        // The "another class" case is a valid effect meant to be read as a slide, so it has to
        // fall through to the last branch. Wrapping what in a std::string compares the text; two
        // const char pointers would be compared by address.
        if (cls == "TOneEffects" && std::string(bad.what) != "another class") {
            ExpectReadError<TOneEffects>(bad.bytes, bad.what, bad.message);
        } else if (cls == "TGPGeneralObject") {
            ExpectReadError<TGPGeneralObject>(bad.bytes, bad.what, bad.message);
        } else if (cls == "TGPWeaponStructure") {
            ExpectReadError<TGPWeaponStructure>(bad.bytes, bad.what, bad.message);
        } else {
            ExpectReadError<TOneSlide>(bad.bytes, bad.what, bad.message);
        }
    }
}

// A Boolean may be stored as its own value or as the identifier True or False in any letter case.
// An integer is refused, as the table of bad records shows.
TEST(DefinitionRecords, BooleansTakeTheirIdentifiersToo) {
    auto bytes = StreamBytes()
                     .Header("TGPGeneralObject")
                     .Name("ProcessingEvents")
                     .Ident("true")
                     .Name("ConnectWeapon")
                     .Ident("FALSE")
                     .Close()
                     .Contents();
    TGPGeneralObject g = ReadBack<TGPGeneralObject>(bytes);
    EXPECT_TRUE(g.ProcessingEvents);
    EXPECT_FALSE(g.ConnectWeapon);
}

TEST(DefinitionRecords, ClassDefinitionWithoutAddParamInt4LivesForever) {
    auto bytes =
        StreamBytes().Header("TGPGeneralObject", "Brick").Name("Toughness").Int8(3).Close().Contents();
    TGPGeneralObject g = ReadBack<TGPGeneralObject>(bytes);
    // The stream says nothing about AddParamInt4, so the default of -1 stays; a reader that
    // cleared the record to zero first would fail here.
    EXPECT_EQ(g.AddParamInt4, -1);
    EXPECT_EQ(g.Toughness, 3);
}

TEST(DefinitionRecords, UnitEntriesHoldSevenSlides) {
    std::vector<TOneSlide> slides(kUnitStateCount);
    for (int i = 0; i < kUnitStateCount; ++i) {
        slides[static_cast<std::size_t>(i)].IDCondition = i + 1;
        slides[static_cast<std::size_t>(i)].IDSlide = std::string("Ball_") + std::string(kStateNames[i]);
    }
    ByteWriter w;
    WriteUnitSlides(w, slides);
    ByteReader r(w.data());
    auto back = ReadUnitSlides(r);
    ASSERT_EQ(back.size(), 7u);
    for (int i = 0; i < kUnitStateCount; ++i) {
        // The reader returns its slides through pointers, hence the dereference before the
        // comparison.
        EXPECT_EQ(*back[static_cast<std::size_t>(i)], slides[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(r.Remaining(), 0u);

    // Six slides are not a unit entry.
    EXPECT_THROW(WriteUnitSlides(w, std::span(slides).first(6)), std::invalid_argument);
    auto six = w.data();
    // WriteUnitSlides refuses six slides, so they are written one at a time to get a short entry
    // for the reader.
    ByteWriter w6;
    for (int i = 0; i < 6; ++i) {
        WriteRecord(w6, slides[static_cast<std::size_t>(i)]);
    }
    ByteReader r6(w6.data());
    // The reader expects a seventh slide and finds the end of the data instead.
    EXPECT_THROW(ReadUnitSlides(r6), EReadError);
}

// Infinity and NaN are refused on writing as well as on reading, so the writer never produces a
// record that the reader would reject for them.
TEST(DefinitionRecords, WriterRefusesNonFiniteReals) {
    TOneEffects e;
    e.fiReal = std::numeric_limits<double>::infinity();
    EXPECT_THROW(Bytes(e), std::invalid_argument);
    e.fiReal = std::nan("");
    EXPECT_THROW(Bytes(e), std::invalid_argument);
}

// size and list describe the record after parsing, including after an error, because
// ParseWeaponList leaves its partial result in place.
struct WeaponCase {
    const char* what;
    std::string lines;
    std::int32_t size;
    std::vector<std::int32_t> list;  // the rest is 0
    const char* error;               // nullptr: no error
};

TEST(ParseWeaponList, LinesBecomeTheWeaponList) {
    std::string many;
    for (int i = 0; i < 300; ++i) {
        many += std::to_string(i + 1) + "\n";
    }
    // The bad line is number 301, past the 256 that are read, so it must not cause an error.
    std::string bad300 = many + "x\n";
    std::vector<std::int32_t> first256;
    for (int i = 0; i < 256; ++i) {
        first256.push_back(i + 1);
    }
    // The size is set from the number of lines before they are converted. For "3\nfive\n8" it is
    // therefore 3 although only the first entry was stored, and for "3x" it is 1 with an empty
    // list. An empty line between others counts as a line and is an error, whereas a line break at
    // the very end adds none.
    const std::vector<WeaponCase> cases = {
        {"three CR LF lines", "3\r\n5\r\n8", 3, {3, 5, 8}, nullptr},
        {"LF and CR line ends", "3\n5\r8\r\n", 3, {3, 5, 8}, nullptr},
        {"empty", "", 0, {}, nullptr},
        {"one line with its break", "7\r\n", 1, {7}, nullptr},
        {"signs", "-2\n+4", 2, {-2, 4}, nullptr},
        {"int32 limits", "2147483647\n-2147483648", 2, {2147483647, -2147483647 - 1}, nullptr},
        {"more than 256 lines: the first 256", many, 256, first256, nullptr},
        {"a bad line after the first 256 is not read", bad300, 256, first256, nullptr},
        {"a word", "3\nfive\n8", 3, {3}, "'five' is not a valid integer value"},
        {"an empty line", "3\r\n\r\n8", 3, {3}, "'' is not a valid integer value"},
        {"a blank", " 3", 1, {}, "' 3' is not a valid integer value"},
        {"trailing text", "3x", 1, {}, "'3x' is not a valid integer value"},
        {"hexadecimal", "$10", 1, {}, "'$10' is not a valid integer value"},
        {"beyond int32", "2147483648", 1, {}, "'2147483648' is not a valid integer value"},
        {"two signs", "+-3", 1, {}, "'+-3' is not a valid integer value"},
        {"sign alone", "-", 1, {}, "'-' is not a valid integer value"},
    };
    for (const WeaponCase& c : cases) {
        TGPGeneralObject g(1);
        // Fills the list with a value that no case expects, so that entries left over from an
        // earlier parse would be noticed; unused entries must become 0 even when parsing fails.
        g.WeaponList.fill(99);
        g.IDWeapon = c.lines;
        if (c.error != nullptr) {
            try {
                ParseWeaponList(g);
                ADD_FAILURE() << c.what << ": no error";
            } catch (const EConvertError& e) {
                // Compares the full message, as it has to quote the offending line exactly, blanks
                // included.
                EXPECT_EQ(std::string(e.what()), c.error) << c.what;
                EXPECT_STREQ(e.ClassName(), "EConvertError");
            }
        } else {
            ParseWeaponList(g);
        }
        EXPECT_EQ(g.SizeWeapon, c.size) << c.what;
        for (std::size_t i = 0; i < TGPGeneralObject::kWeaponSlots; ++i) {
            std::int32_t want = i < c.list.size() ? c.list[i] : 0;
            // Stops at the first wrong entry, as one shifted list could otherwise report up to 256
            // failures.
            ASSERT_EQ(g.WeaponList[i], want) << c.what << " entry " << i;
        }
    }
}

// An unused slot and an index outside the list both read as 0, so callers need no range check of
// their own. With 256 slots, 255 is the last index and 256 the first one outside.
TEST(ParseWeaponList, IndicesOutsideTheListReadAsUnused) {
    TGPGeneralObject g(1);
    g.IDWeapon = "3\n5";
    ParseWeaponList(g);
    EXPECT_EQ(g.WeaponAt(0), 3);
    EXPECT_EQ(g.WeaponAt(1), 5);
    EXPECT_EQ(g.WeaponAt(2), 0);
    EXPECT_EQ(g.WeaponAt(-1), 0);
    EXPECT_EQ(g.WeaponAt(256), 0);
}

// Weapon ids run from 1 to 8. Those on either side get an empty name instead of an error.
TEST(WeaponClasses, FixedNames) {
    EXPECT_EQ(WeaponClassName(1), "Missile_noway");
    EXPECT_EQ(WeaponClassName(2), "Fire_Bal");
    EXPECT_EQ(WeaponClassName(7), "Fire_Bal_5");
    EXPECT_EQ(WeaponClassName(8), "Fire_Alt");
    EXPECT_EQ(WeaponClassName(0), "");
    EXPECT_EQ(WeaponClassName(9), "");
}

}  // namespace
}  // namespace zorbrix
