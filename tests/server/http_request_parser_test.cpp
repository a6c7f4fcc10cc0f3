/*
 * Feeds byte strings straight to the request parser and builds replies in memory, with no socket
 * involved. Parse is given all the bytes received so far, not just the new ones, and answers
 * NeedMore, Complete or Failed; the tests read Request and Consumed after Complete and
 * FailureStatus after Failed. Several tests run the same input through two parsers, once whole and
 * once in growing prefixes, and expect equal answers. The last two tests cover range lists and how
 * a reply applies a range.
 */
#include "server/http_request_parser.h"

#include <gtest/gtest.h>

#include "server/http_reply.h"

namespace zorbrix::server {
namespace {

using Outcome = HttpRequestParser::Outcome;

// Parses the bytes as they would arrive one at a time, as a slow client sends them.
Outcome ParseByteByByte(HttpRequestParser& parser, std::string_view bytes) {
    Outcome outcome = Outcome::NeedMore;
    // Each round passes a prefix one byte longer and the loop ends at the first definite answer,
    // so a failure is caught at the earliest byte that shows it. Empty input never reaches Parse
    // and stays NeedMore.
    for (std::size_t n = 1; n <= bytes.size() && outcome == Outcome::NeedMore; ++n) {
        outcome = parser.Parse(bytes.substr(0, n));
    }
    return outcome;
}

TEST(HttpRequestParser, ReadsTargetQueryHeadersAndBody) {
    HttpRequestParser parser;
    const std::string bytes =
        "GET /cgi-bin/set_new.pl?sc=10&rk=Sea+Wolf&ml=a%26b&ml=c&flag HTTP/1.1\r\n"
        "Host: t\r\nConnection: keep-alive, Close\r\nContent-Length: 3\r\nRange: bytes=5-,-2\r\n\r\nabcGET";
    ASSERT_EQ(parser.Parse(bytes), Outcome::Complete);
    const HttpRequest& r = parser.Request();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/cgi-bin/set_new.pl");
    EXPECT_EQ(r.Param("rk"), "Sea Wolf");
    // The query is split at '&' before it is decoded: "ml=a%26b&ml=c" holds two values, "a&b" and
    // "c", and Param gives the first.
    EXPECT_EQ(r.Param("ml"), "a&b");
    EXPECT_EQ(r.ParamCount("ml"), 2U);
    EXPECT_EQ(r.ParamCount("flag"), 1U);
    EXPECT_EQ(r.body, "abc");
    // "Close" counts whatever its case and wins over the keep-alive listed before it.
    EXPECT_FALSE(r.keepAlive);
    ASSERT_EQ(r.ranges.size(), 2U);
    // -1 marks the missing side of a range. "5-" becomes {5, -1}, from byte 5 to the end; "-2"
    // becomes {-1, 2}, where 2 is a length counted from the end and not a position.
    EXPECT_EQ(r.ranges[0].first, 5);
    EXPECT_EQ(r.ranges[0].last, -1);
    EXPECT_EQ(r.ranges[1].first, -1);
    EXPECT_EQ(r.ranges[1].last, 2);
    EXPECT_EQ(parser.Consumed(), bytes.size() - 3);  // the next request's bytes stay
}

TEST(HttpRequestParser, GivesTheSameAnswerWhetherBytesComeAtOnceOrOneByOne) {
    const std::string request = "GET /a%2Fb?x=1 HTTP/1.0\r\nHost: t\r\nConnection: keep-alive\r\n\r\n";
    HttpRequestParser whole;
    HttpRequestParser slow;
    ASSERT_EQ(whole.Parse(request), Outcome::Complete);
    ASSERT_EQ(ParseByteByByte(slow, request), Outcome::Complete);
    EXPECT_EQ(slow.Request().path, "/a/b");
    EXPECT_EQ(slow.Request().path, whole.Request().path);
    // HTTP/1.0 closes by default, so true here shows that the header was honoured.
    EXPECT_TRUE(slow.Request().keepAlive);
    EXPECT_EQ(slow.Request().minorVersion, 0);
}

TEST(HttpRequestParser, RefusesOverLimitsAsSoonAsTheBytesShowIt) {
    HttpLimits limits;
    limits.requestLine = 64;
    limits.headerBytes = 128;
    limits.headerCount = 3;
    limits.body = 10;
    struct Case {
        std::string bytes;  // never complete: the cap must be seen without the rest
        int status;
    };
    // The first case has 69 bytes and no line end, so only the cap of 64 can refuse it. A
    // Content-Length of 11 exceeds the body cap of 10 before any body byte arrives, while the
    // 20-digit one overflows 64 bits and counts as malformed, 400 and not 413. The literal with
    // \x01 is split because "\x01b" would read as a single escape, and the last string has an
    // explicit length because it would otherwise end at its NUL byte.
    const Case cases[] = {
        {"GET /" + std::string(64, 'a'), 414},
        {std::string(70, '\n'), 414},
        {"GET /" + std::string(64, 'a') + "\r?\r\n", 414},  // the cap, not the stray byte, comes first
        {"GET / HTTP/1.1\r\nX: " + std::string(200, 'x') + "\r?\r\n", 431},
        {"GET / HTTP/1.1\r\nX: " + std::string(200, 'x'), 431},
        {"GET / HTTP/1.1\r\nA: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\n", 431},
        {"GET / HTTP/1.1\r\nHost: t\r\nContent-Length: 11\r\n\r\n", 413},
        {"GET / HTTP/1.1\r\nHost: t\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nHost: t\r\nContent-Length: -1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nHost: t\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        {"GET / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\nContent-Length: 1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
        {"GET / HTTP/3.0\r\n", 505},
        {"GET / HTTX/1.1\r\n", 400},
        {"GET /\r\n", 400},
        {"GET  / HTTP/1.1\r\n", 400},
        {"G(T / HTTP/1.1\r\n", 400},
        {"GET x HTTP/1.1\r\n", 400},
        {"GET /\x01 HTTP/1.1\r\n", 400},
        {"GET / HTTP/1.1\rX\r\n", 400},
        {"GET / HTTP/1.1\r\nNo colon\r\n", 400},
        {"GET / HTTP/1.1\r\n folded: x\r\n", 400},
        {"GET / HTTP/1.1\r\nX: a\x01"
         "b\r\n",
         400},
        {std::string("GET / HTTP/1.1\r\nX: a\0b\r\n", 25), 400},
    };
    for (const auto& c : cases) {
        HttpRequestParser whole(limits);
        HttpRequestParser slow(limits);
        EXPECT_EQ(whole.Parse(c.bytes), Outcome::Failed) << c.bytes.substr(0, 40);
        EXPECT_EQ(whole.FailureStatus(), c.status) << c.bytes.substr(0, 40);
        // The slow parser meets the cap long before a later stray byte, while the whole one sees
        // both in a single call; the equal status pins down which check comes first.
        EXPECT_EQ(ParseByteByByte(slow, c.bytes), Outcome::Failed) << c.bytes.substr(0, 40);
        EXPECT_EQ(slow.FailureStatus(), c.status) << c.bytes.substr(0, 40);
    }
}

TEST(HttpRequestParser, IgnoresARangeHeaderThatIsNotAByteRangeList) {
    // One bad item voids the whole list: "bytes=1-2," yields nothing, although 1-2 alone would be
    // valid.
    for (const char* value : {"bytes=", "bytes=a-b", "bytes=5-2", "items=0-1", "bytes=1-2,", "bytes=-"}) {
        EXPECT_TRUE(ParseByteRanges(value).empty()) << value;
    }
    EXPECT_EQ(ParseByteRanges("bytes=0-0").size(), 1U);
}

TEST(HttpReply, AppliesOneRangeToAnInMemoryBodyAndRefusesOnePastTheEnd) {
    struct Case {
        ByteRange range;
        int status;
        std::string body;
    };
    // Both ends are inclusive and the body has bytes 0 to 9, so {2, 4} gives "cde". An end or
    // suffix that is too long is cut to the body: {8, 99} gives "ij". A start at 10 or a suffix of
    // 0 selects no byte and gets 416.
    const Case cases[] = {
        {{2, 4}, 206, "cde"},
        {{-1, 2}, 206, "ij"},
        {{-1, 99}, 206, "abcdefghij"},
        {{8, 99}, 206, "ij"},
        {{10, -1}, 416, "range not satisfiable\r\n"},
        {{-1, 0}, 416, "range not satisfiable\r\n"},
    };
    for (const auto& c : cases) {
        HttpResponse response;
        response.SetContent("abcdefghij", "text/plain");
        ReplyContext context;
        context.ranges = {c.range};
        const WireReply wire = BuildWireReply(std::move(response), context);
        // "HTTP/1.1 " takes nine characters, so the three status digits start at offset 9.
        EXPECT_EQ(wire.bytes.substr(9, 3), std::to_string(c.status)) << c.range.first << "-" << c.range.last;
        EXPECT_EQ(wire.bytes.substr(wire.bytes.find("\r\n\r\n") + 4), c.body);
    }
}

}  // namespace
}  // namespace zorbrix::server
