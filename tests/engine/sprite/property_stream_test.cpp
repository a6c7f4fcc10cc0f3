#include "engine/sprite/property_stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/sprite/stream_bytes.h"

namespace zorbrix {
namespace {

using test::StreamBytes;

PropertyComponent Read(const std::vector<std::uint8_t>& bytes, std::size_t* consumed = nullptr) {
    ByteReader r(bytes);
    PropertyComponent c = ReadComponent(r);
    if (consumed != nullptr) {
        *consumed = r.position();
    }
    return c;
}

std::vector<std::uint8_t> Write(const PropertyComponent& c) {
    ByteWriter w;
    WriteComponent(w, c);
    return w.take();
}

// One property of every value type, as a definition stream holds them.
StreamBytes EveryTag() {
    StreamBytes s;
    s.header("TOneSlide", "Slide1")
        .name("A")
        .int8(-5)
        .name("B")
        .int16(-300)
        .name("C")
        .int32(100000)
        .name("D")
        .extended(0.75)
        .name("E")
        .string("Ball_Move")
        .name("F")
        .ident("swDirection")
        .name("G")
        .boolean(false)
        .name("H")
        .boolean(true)
        .name("I")
        .longString("3\r\n5\r\n8")
        .close();
    return s;
}

TEST(PropertyStream, ReadsEveryValueTagInStreamOrder) {
    std::size_t consumed = 0;
    auto bytes = EveryTag().bytes();
    PropertyComponent c = Read(bytes, &consumed);
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(c.className, "TOneSlide");
    EXPECT_EQ(c.name, "Slide1");
    EXPECT_FALSE(c.flags.has_value());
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
    EXPECT_EQ(c.find("f"), &c.properties[5]);
    EXPECT_EQ(c.find("Z"), nullptr);
}

TEST(PropertyStream, WriterReproducesTheBytesItReads) {
    auto bytes = EveryTag().bytes();
    EXPECT_EQ(Write(Read(bytes)), bytes);
}

TEST(PropertyStream, ComponentsFollowEachOtherAndTheReaderStopsAfterEach) {
    StreamBytes s;
    s.header("TOneSlide").name("IDCondition").int8(1).close();
    s.header("TOneSlide").name("IDCondition").int8(2).close();
    s.raw(0xEE);  // whatever follows the entry is not read
    ByteReader r(s.bytes());
    EXPECT_EQ(ReadComponent(r).properties.at(0).value.integer, 1);
    EXPECT_EQ(ReadComponent(r).properties.at(0).value.integer, 2);
    EXPECT_EQ(r.remaining(), 1u);
}

TEST(PropertyStream, PrefixFlagsAndChildPosition) {
    StreamBytes s;
    s.raw(0xF2).int16(300).header("TThing", "x").end();
    s.raw(0xF1).header("TChild").close();  // a child with a prefix without position
    s.end();
    PropertyComponent c = Read(s.bytes());
    ASSERT_TRUE(c.flags.has_value());
    EXPECT_EQ(*c.flags, 2);
    EXPECT_EQ(c.childPosition, 300);
    ASSERT_EQ(c.children.size(), 1u);
    EXPECT_EQ(c.children[0].className, "TChild");
    EXPECT_EQ(c.children[0].flags, std::optional<std::uint8_t>(1));

    // The writer gives the same bytes back, with the position in the smallest integer tag.
    EXPECT_EQ(Write(c), s.bytes());
}

TEST(PropertyStream, BuiltValuesPickTheSmallestTags) {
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
    c.properties.push_back({"IDWeapon", PropertyValue::Text(std::string(70000, '7')), 0});
    c.properties.push_back({"Empty", PropertyValue::Text(""), 0});
    EXPECT_EQ(Read(Write(c)), c);
}

TEST(PropertyStream, WriterRefusesWhatTheStreamCannotHold) {
    auto with = [](PropertyValue v) {
        PropertyComponent c;
        c.className = "T";
        c.properties.push_back({"P", std::move(v), 0});
        return c;
    };
    PropertyValue int8;
    int8.tag = ValueTag::Int8;
    int8.integer = 200;
    PropertyValue int16;
    int16.tag = ValueTag::Int16;
    int16.integer = 40000;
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
    longClass.className = std::string(240, 'T');
    EXPECT_THROW(Write(longClass), std::invalid_argument);
    longClass.flags = 0;
    EXPECT_EQ(Read(Write(longClass)), longClass);
    PropertyComponent noPropertyName = with(PropertyValue::Integer(1));
    noPropertyName.properties[0].name.clear();
    EXPECT_THROW(Write(noPropertyName), std::invalid_argument);
}

TEST(PropertyStream, EveryTruncationFailsWithAReadError) {
    auto bytes = EveryTag().bytes();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Read(cut), EReadError) << "cut at " << n;
    }
}

struct BadStream {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;  // part of the error text
};

std::vector<BadStream> BadStreams() {
    auto nested = [](int depth) {
        StreamBytes s;
        for (int i = 0; i < depth; ++i) {
            s.header("TChild").end();  // properties closed, children follow
        }
        for (int i = 0; i < depth; ++i) {
            s.end();
        }
        return s.bytes();
    };
    return {
        {"empty input", {}, "past the end"},
        {"empty class name", StreamBytes().header("").close().bytes(), "empty class name"},
        {"class name past the end", StreamBytes().raw(20).raw('T').bytes(), "class name"},
        {"component name past the end", StreamBytes().shortText("T").raw(9).raw('x').bytes(),
         "component name"},
        {"property name past the end", StreamBytes().header("T").raw(50).raw('P').bytes(), "property name"},
        {"no end of property list", StreamBytes().header("T").name("P").int8(1).bytes(), "end of list"},
        {"no end of child list", StreamBytes().header("T").end().bytes(), "end of list"},
        {"value type missing", StreamBytes().header("T").name("P").bytes(), "value type"},
        {"int16 cut short", StreamBytes().header("T").name("P").raw(3).raw(1).bytes(), "16-bit"},
        {"int32 cut short", StreamBytes().header("T").name("P").raw(4).raw(1).raw(2).bytes(), "32-bit"},
        {"extended cut short", StreamBytes().header("T").name("P").raw(5).i32(0).i32(0).bytes(), "extended"},
        {"string past the end", StreamBytes().header("T").name("P").raw(6).raw(200).raw('a').bytes(),
         "string"},
        {"identifier past the end", StreamBytes().header("T").name("P").raw(7).raw(3).bytes(), "identifier"},
        {"long string past the end",
         StreamBytes().header("T").name("P").raw(12).i32(1000).raw('a').close().bytes(), "long string"},
        {"long string of 2 GiB", StreamBytes().header("T").name("P").raw(12).i32(0x7FFFFFFF).close().bytes(),
         "long string"},
        {"negative long string length", StreamBytes().header("T").name("P").raw(12).i32(-1).close().bytes(),
         "negative length"},
        {"value type 0", StreamBytes().header("T").name("P").raw(0).close().bytes(),
         "unsupported value type 0"},
        {"value type 1 (list)", StreamBytes().header("T").name("P").raw(1).close().bytes(),
         "unsupported value type 1"},
        {"value type 10 (single)", StreamBytes().header("T").name("P").raw(10).i32(0).close().bytes(),
         "unsupported value type 10"},
        {"value type 13 (nil)", StreamBytes().header("T").name("P").raw(13).close().bytes(),
         "unsupported value type 13"},
        {"value type 255", StreamBytes().header("T").name("P").raw(255).close().bytes(),
         "unsupported value type 255"},
        {"prefix without its child position", StreamBytes().raw(0xF2).bytes(), "value type"},
        {"prefix with a string as child position",
         StreamBytes().raw(0xF2).string("x").header("T").close().bytes(), "integer expected"},
        {"prefix only", StreamBytes().raw(0xF0).bytes(), "class name"},
        {"child cut short", StreamBytes().header("T").end().header("C").bytes(), "end of list"},
        {"components nested too deeply", nested(kMaxComponentDepth + 2), "nested too deeply"},
    };
}

TEST(PropertyStream, BadStreamsFailWithAReadErrorThatSaysWhere) {
    for (const BadStream& bad : BadStreams()) {
        try {
            Read(bad.bytes);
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
    for (int i = 0; i <= kMaxComponentDepth; ++i) {
        s.header("TChild").end();
    }
    for (int i = 0; i <= kMaxComponentDepth; ++i) {
        s.end();
    }
    PropertyComponent c = Read(s.bytes());
    int depth = 0;
    for (const PropertyComponent* p = &c; !p->children.empty(); p = &p->children[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, kMaxComponentDepth);
    EXPECT_EQ(Write(c), s.bytes());
}

TEST(PropertyStream, ReaderOffsetsAreThoseOfTheEnclosingFile) {
    auto bytes = StreamBytes().header("T").name("P").raw(99).bytes();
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
    EXPECT_FALSE(SamePropertyName("IDName", "IDNam"));
    EXPECT_FALSE(SamePropertyName("a_b", "a-b"));
}

}  // namespace
}  // namespace zorbrix
