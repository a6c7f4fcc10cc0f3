/*
 * Tests the reader and writer of component streams against bytes put together by hand. An entry is
 * an optional prefix, a class name, a component name, a list of properties and a list of children,
 * both lists ended by a zero byte. Some tests read bytes and inspect the component, others go
 * through reader and writer and compare what comes back. Malformed input must end in EReadError,
 * and a component that the format cannot hold must make the writer throw std::invalid_argument.
 */
#include "engine/sprite/property_stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/sprite/stream_bytes.h"

namespace zorbrix {
namespace {

using test::StreamBytes;

// Bytes left over after the component are not an error here; a caller that cares passes consumed
// and compares it with the size. When reading throws, consumed keeps its old value.
PropertyComponent Read(const std::vector<std::uint8_t>& bytes, std::size_t* consumed = nullptr) {
    ByteReader r(bytes);
    PropertyComponent c = ReadComponent(r);
    if (consumed != nullptr) {
        *consumed = r.Position();
    }
    return c;
}

std::vector<std::uint8_t> Write(const PropertyComponent& c) {
    ByteWriter w;
    WriteComponent(w, c);
    return w.Take();
}

// One property of every value type, as a definition stream holds them.
StreamBytes EveryTag() {
    StreamBytes s;
    // The integers need the width they are stored in: -300 does not fit 8 bits and 100000 does not
    // fit 16. 0.75 is exact in binary, so its text has no rounding in it.
    s.Header("TOneSlide", "Slide1")
        .Name("A")
        .Int8(-5)
        .Name("B")
        .Int16(-300)
        .Name("C")
        .Int32(100000)
        .Name("D")
        .Extended(0.75)
        .Name("E")
        .String("Ball_Move")
        .Name("F")
        .Ident("swDirection")
        .Name("G")
        .Boolean(false)
        .Name("H")
        .Boolean(true)
        .Name("I")
        .LongString("3\r\n5\r\n8")
        .Close();
    return s;
}

TEST(PropertyStream, ReadsEveryValueTagInStreamOrder) {
    std::size_t consumed = 0;
    // Contents() returns a reference into the temporary builder, so the bytes have to be copied
    // here; a reference would dangle after this statement.
    auto bytes = EveryTag().Contents();
    PropertyComponent c = Read(bytes, &consumed);
    // Equal only if the end marks of both the property list and the child list were consumed.
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(c.className, "TOneSlide");
    EXPECT_EQ(c.name, "Slide1");
    EXPECT_FALSE(c.flags.has_value());
    // Fatal on purpose, because the code below indexes the properties without further checks.
    ASSERT_EQ(c.properties.size(), 9u);

    const std::vector<std::pair<std::string, std::string>> expected = {{"A", "int8 -5"},
                                                                       {"B", "int16 -300"},
                                                                       {"C", "int32 100000"},
                                                                       {"D", "extended 0.75"},
                                                                       {"E", "string \"Ball_Move\""},
                                                                       {"F", "ident swDirection"},
                                                                       {"G", "false"},
                                                                       {"H", "true"},
                                                                       {"I", "long string \"3\r\n5\r\n8\""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.properties[i].name, expected[i].first);
        EXPECT_EQ(DescribeValue(c.properties[i].value), expected[i].second) << c.properties[i].name;
    }
    EXPECT_EQ(c.properties[0].value.integer, -5);
    EXPECT_EQ(c.properties[1].value.integer, -300);
    EXPECT_EQ(c.properties[2].value.integer, 100000);
    // Offsets point at the property's name: header is 1 + 9 + 1 + 6 bytes.
    EXPECT_EQ(c.properties[0].offset, 17u);
    // Find disregards letter case and returns a pointer into the component's own list, so it is
    // valid only as long as that list is unchanged.
    EXPECT_EQ(c.Find("f"), &c.properties[5]);
    EXPECT_EQ(c.Find("Z"), nullptr);
}

TEST(PropertyStream, WriterReproducesTheBytesItReads) {
    auto bytes = EveryTag().Contents();
    // Comparing bytes rather than components also catches a value that is written under another
    // tag but still reads as the same number.
    EXPECT_EQ(Write(Read(bytes)), bytes);
}

TEST(PropertyStream, ComponentsFollowEachOtherAndTheReaderStopsAfterEach) {
    StreamBytes s;
    // If the reader left an end mark behind, the second entry would start on a zero byte and fail
    // as an empty class name.
    s.Header("TOneSlide").Name("IDCondition").Int8(1).Close();
    s.Header("TOneSlide").Name("IDCondition").Int8(2).Close();
    s.Raw(0xEE);  // whatever follows the entry is not read
    ByteReader r(s.Contents());
    EXPECT_EQ(ReadComponent(r).properties.at(0).value.integer, 1);
    EXPECT_EQ(ReadComponent(r).properties.at(0).value.integer, 2);
    EXPECT_EQ(r.Remaining(), 1u);
}

TEST(PropertyStream, PrefixFlagsAndChildPosition) {
    StreamBytes s;
    // A prefix byte has 0xF in its upper half and the flags in the lower one: 0xF2 gives flags 2,
    // which announce a child position, and 0xF1 gives flags 1, which do not. The single end()
    // closes only the properties, so the child that follows belongs to this component. 300 is too
    // large for 8 bits, so Int16 is what the writer must choose as well.
    s.Raw(0xF2).Int16(300).Header("TThing", "x").end();
    s.Raw(0xF1).Header("TChild").Close();  // a child with a prefix without position
    s.end();
    PropertyComponent c = Read(s.Contents());
    ASSERT_TRUE(c.flags.has_value());
    EXPECT_EQ(*c.flags, 2);
    EXPECT_EQ(c.childPosition, 300);
    ASSERT_EQ(c.children.size(), 1u);
    EXPECT_EQ(c.children[0].className, "TChild");
    EXPECT_EQ(c.children[0].flags, std::optional<std::uint8_t>(1));

    // The writer gives the same bytes back, with the position in the smallest integer tag.
    EXPECT_EQ(Write(c), s.Contents());
}

TEST(PropertyStream, BuiltValuesPickTheSmallestTags) {
    // Values on both sides of each limit: 8 bits hold -128 to 127 and 16 bits hold -32768 to
    // 32767. Text changes tag after 255 characters, the most a one-byte length can state.
    EXPECT_EQ(PropertyValue::Integer(127).tag, ValueTag::Int8);
    EXPECT_EQ(PropertyValue::Integer(-128).tag, ValueTag::Int8);
    EXPECT_EQ(PropertyValue::Integer(128).tag, ValueTag::Int16);
    EXPECT_EQ(PropertyValue::Integer(-32768).tag, ValueTag::Int16);
    EXPECT_EQ(PropertyValue::Integer(32768).tag, ValueTag::Int32);
    EXPECT_EQ(PropertyValue::Integer(std::numeric_limits<std::int32_t>::min()).tag, ValueTag::Int32);
    EXPECT_EQ(PropertyValue::Text(std::string(255, 'a')).tag, ValueTag::String);
    EXPECT_EQ(PropertyValue::Text(std::string(256, 'a')).tag, ValueTag::LongString);
}

TEST(PropertyStream, LongStringsRoundTrip) {
    PropertyComponent c;
    c.className = "TGPGeneralObject";
    // 70000 characters need a length of more than 16 bits. The offset is 0 here but is filled in
    // by the reader, so the comparison below holds only because equality leaves offsets out.
    c.properties.push_back({"IDWeapon", PropertyValue::Text(std::string(70000, '7')), 0});
    c.properties.push_back({"Empty", PropertyValue::Text(""), 0});
    EXPECT_EQ(Read(Write(c)), c);
}

TEST(PropertyStream, WriterRefusesWhatTheStreamCannotHold) {
    // Wraps the value in a component that is otherwise valid, so that the value alone can cause
    // the refusal.
    auto with = [](PropertyValue v) {
        PropertyComponent c;
        c.className = "T";
        c.properties.push_back({"P", std::move(v), 0});
        return c;
    };
    // Tag and number are set separately because Integer() would pick a tag that fits.
    PropertyValue int8;
    int8.tag = ValueTag::Int8;
    int8.integer = 200;
    PropertyValue int16;
    int16.tag = ValueTag::Int16;
    int16.integer = 40000;
    // Identifiers have a one-byte length and no long form, so 256 characters cannot be stored.
    PropertyValue ident = PropertyValue::Identifier(std::string(256, 'x'));
    PropertyValue unknown;
    unknown.tag = static_cast<ValueTag>(10);
    for (const PropertyValue& v : {int8, int16, ident, unknown}) {
        EXPECT_THROW(Write(with(v)), std::invalid_argument) << DescribeValue(v);
    }
    PropertyComponent noClass;
    EXPECT_THROW(Write(noClass), std::invalid_argument);
    PropertyComponent longName = with(PropertyValue::Integer(1));
    longName.name = std::string(256, 'n');
    EXPECT_THROW(Write(longName), std::invalid_argument);
    PropertyComponent longClass = with(PropertyValue::Integer(1));
    // 240 is 0xF0, so as a length byte it would be read as a prefix. With flags set, even to 0, a
    // prefix byte is written first and the length after it is unambiguous, which is why the same
    // name then makes the round trip.
    longClass.className = std::string(240, 'T');
    EXPECT_THROW(Write(longClass), std::invalid_argument);
    longClass.flags = 0;
    EXPECT_EQ(Read(Write(longClass)), longClass);
    PropertyComponent noPropertyName = with(PropertyValue::Integer(1));
    // An empty name would be written as a zero byte, the very mark that ends the property list.
    noPropertyName.properties[0].name.clear();
    EXPECT_THROW(Write(noPropertyName), std::invalid_argument);
}

TEST(PropertyStream, EveryTruncationFailsWithAReadError) {
    auto bytes = EveryTag().Contents();
    // The cuts run from no bytes at all to everything but the last end mark; the complete stream
    // is left out because it is valid.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Read(cut), EReadError) << "cut at " << n;
    }
}

struct BadStream {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Matched as a substring, so the rest of the wording may change without breaking the test.
    const char* message;  // part of the error text
};

std::vector<BadStream> BadStreams() {
    // Each round closes the properties of one component and leaves its child list open, so the
    // next header becomes its child. The second loop then closes all the child lists.
    auto nested = [](int depth) {
        StreamBytes s;
        for (int i = 0; i < depth; ++i) {
            s.Header("TChild").end();  // properties closed, children follow
        }
        for (int i = 0; i < depth; ++i) {
            s.end();
        }
        return s.Contents();
    };
    // Raw writes the tags and lengths that the typed helpers would get right. For example,
    // Raw(6).Raw(200).Raw('a') announces a string of 200 bytes and supplies one. The nested case
    // has one component more than the deepest stream that is still accepted.
    return {
        {"empty input", {}, "past the end"},
        {"empty class name", StreamBytes().Header("").Close().Contents(), "empty class name"},
        {"class name past the end", StreamBytes().Raw(20).Raw('T').Contents(), "class name"},
        {"component name past the end", StreamBytes().ShortText("T").Raw(9).Raw('x').Contents(),
         "component name"},
        {"property name past the end", StreamBytes().Header("T").Raw(50).Raw('P').Contents(),
         "property name"},
        {"no end of property list", StreamBytes().Header("T").Name("P").Int8(1).Contents(), "end of list"},
        {"no end of child list", StreamBytes().Header("T").end().Contents(), "end of list"},
        {"value type missing", StreamBytes().Header("T").Name("P").Contents(), "value type"},
        {"int16 cut short", StreamBytes().Header("T").Name("P").Raw(3).Raw(1).Contents(), "16-bit"},
        {"int32 cut short", StreamBytes().Header("T").Name("P").Raw(4).Raw(1).Raw(2).Contents(), "32-bit"},
        {"extended cut short", StreamBytes().Header("T").Name("P").Raw(5).I32(0).I32(0).Contents(),
         "extended"},
        {"string past the end", StreamBytes().Header("T").Name("P").Raw(6).Raw(200).Raw('a').Contents(),
         "string"},
        {"identifier past the end", StreamBytes().Header("T").Name("P").Raw(7).Raw(3).Contents(),
         "identifier"},
        {"long string past the end",
         StreamBytes().Header("T").Name("P").Raw(12).I32(1000).Raw('a').Close().Contents(), "long string"},
        {"long string of 2 GiB",
         StreamBytes().Header("T").Name("P").Raw(12).I32(0x7FFFFFFF).Close().Contents(), "long string"},
        {"negative long string length",
         StreamBytes().Header("T").Name("P").Raw(12).I32(-1).Close().Contents(), "negative length"},
        {"value type 0", StreamBytes().Header("T").Name("P").Raw(0).Close().Contents(),
         "unsupported value type 0"},
        {"value type 1 (list)", StreamBytes().Header("T").Name("P").Raw(1).Close().Contents(),
         "unsupported value type 1"},
        {"value type 10 (single)", StreamBytes().Header("T").Name("P").Raw(10).I32(0).Close().Contents(),
         "unsupported value type 10"},
        {"value type 13 (nil)", StreamBytes().Header("T").Name("P").Raw(13).Close().Contents(),
         "unsupported value type 13"},
        {"value type 255", StreamBytes().Header("T").Name("P").Raw(255).Close().Contents(),
         "unsupported value type 255"},
        {"prefix without its child position", StreamBytes().Raw(0xF2).Contents(), "value type"},
        {"prefix with a string as child position",
         StreamBytes().Raw(0xF2).String("x").Header("T").Close().Contents(), "integer expected"},
        {"prefix only", StreamBytes().Raw(0xF0).Contents(), "class name"},
        {"child cut short", StreamBytes().Header("T").end().Header("C").Contents(), "end of list"},
        {"components nested too deeply", nested(kMaxComponentDepth + 2), "nested too deeply"},
    };
}

TEST(PropertyStream, BadStreamsFailWithAReadErrorThatSaysWhere) {
    for (const BadStream& bad : BadStreams()) {
        try {
            Read(bad.bytes);
            // Not fatal, so the remaining streams are still tried after one that reads without an
            // error.
            ADD_FAILURE() << bad.what << ": no error";
        } catch (const EReadError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(bad.message), std::string::npos) << bad.what << ": " << message;
            EXPECT_NE(message.find("offset"), std::string::npos) << bad.what << ": " << message;
        }
    }
}

TEST(PropertyStream, NestingUpToTheLimitIsRead) {
    StreamBytes s;
    // The <= makes kMaxComponentDepth + 1 components: the outermost at depth 0 and one for each
    // level below it.
    for (int i = 0; i <= kMaxComponentDepth; ++i) {
        s.Header("TChild").end();
    }
    for (int i = 0; i <= kMaxComponentDepth; ++i) {
        s.end();
    }
    PropertyComponent c = Read(s.Contents());
    int depth = 0;
    // Follows the first child down to a component without children, counting the steps and not the
    // outermost component.
    for (const PropertyComponent* p = &c; !p->children.empty(); p = &p->children[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, kMaxComponentDepth);
    EXPECT_EQ(Write(c), s.Contents());
}

TEST(PropertyStream, ReaderOffsetsAreThoseOfTheEnclosingFile) {
    // The header takes 3 bytes (1, 'T', 0) and the property name 2, so the bad tag 99 is at 5. The
    // reader's base of 1000 makes that 1005.
    auto bytes = StreamBytes().Header("T").Name("P").Raw(99).Contents();
    ByteReader r(bytes, 1000);
    try {
        ReadComponent(r);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("offset 1005"), std::string::npos) << e.what();
    }
}

TEST(PropertyStream, NamesMatchWithoutRegardToLetterCase) {
    EXPECT_TRUE(SamePropertyName("IDName", "idname"));
    EXPECT_TRUE(SamePropertyName("", ""));
    // A name that is only the beginning of the other must not match, and nor must names that
    // differ in punctuation.
    EXPECT_FALSE(SamePropertyName("IDName", "IDNam"));
    EXPECT_FALSE(SamePropertyName("a_b", "a-b"));
}

}  // namespace
}  // namespace zorbrix
