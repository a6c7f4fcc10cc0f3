/*
 * Checks the conversions between text and numbers with accepted and refused input. The parsers
 * answer bad text with an empty optional, so a refusal cannot be mistaken for a parsed 0; StrToInt
 * throws instead.
 */
#include <gtest/gtest.h>

#include "engine/stream/framework_errors.h"
#include "engine/stream/value_text.h"

namespace zorbrix {
namespace {

TEST(ValueText, IntegerTexts) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Hex digits after "$" or "0x" may fill all 32 bits, so $FFFFFFFF is -1, while positive
    // decimals stop at 2147483647. Leading spaces pass, trailing ones do not.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"  12", 12},
        {"$1F", 31},
        {"$ff", 255},
        {"0x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"abc", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIntegerText(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ValueText, StrToIntRaisesTheConversionError) {
    EXPECT_EQ(StrToInt("$10"), 16);
    try {
        StrToInt("abc");
        // Reached only when nothing was thrown; FAIL also leaves the test.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
        EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
}

TEST(ValueText, FloatTexts) {
    EXPECT_EQ(ParseFloatText("1.5"), 1.5);
    EXPECT_EQ(ParseFloatText("-0.25"), -0.25);
    EXPECT_EQ(ParseFloatText(" 3 "), 3.0);
    EXPECT_EQ(ParseFloatText("+2"), 2.0);
    EXPECT_EQ(ParseFloatText("1E3"), 1000.0);
    EXPECT_EQ(ParseFloatText(".5"), 0.5);
    for (const char* bad : {"", "abc", "1,5", "inf", "nan", "-inf", "1e999", "0x10", "1.5x"}) {
        EXPECT_EQ(ParseFloatText(bad), std::nullopt) << bad;
    }
    for (double v : {0.0, 1.5, -3.25, 0.1, 1e-7, 123456.789}) {
        // Exact equality: the text must carry enough digits to give back the same double, even for
        // 0.1, which binary cannot hold exactly.
        EXPECT_EQ(ParseFloatText(FloatToText(v)), v) << v;
    }
}

}  // namespace
}  // namespace zorbrix
