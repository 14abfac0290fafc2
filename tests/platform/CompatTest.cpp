/*
 * Compares the compat float parser and writer with the standard library's, on hand-picked edge
 * cases and on random bit patterns, and checks BitCast against known encodings. The writer's test
 * makes its random floats with BitCast, so an error there can show up in both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/compat/BitCast.h"
#include "platform/compat/Charconv.h"

namespace velmora {
namespace {

// The browser build reads and writes floats through the fallback; here it is held
// against the standard library's own from_chars/to_chars.
TEST(CompatCharconv, ParsesAsFromCharsDoes) {
    // Among these, "2.5x" stops at offset 3, "1e" reads as 1 and stops at the e, and "+1" and " 1"
    // are refused, as from_chars takes neither a plus sign nor leading space.
    const char* const cases[] = {
        "0",  "-0",  "12.5", "-3",   "1e3",   "1.5E-2", "3.4028235e38", "1e39",  "1e-50",   ".5",
        "5.", "inf", "-inf", "nan",  "+1",    " 1",     "0x1p3",        "1e",    "1e+",     "abc",
        "",   "-",   "7 ",   "2.5x", "00012", "-.e1",   "infinity",     "1e400", "4.9e-324"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const char* end = text + std::strlen(text);
        double mine = 42, theirs = 42;
        auto a = compat::ParseFloat(text, end, mine);
        auto b = std::from_chars(text, end, theirs);
        EXPECT_EQ(a.ec, b.ec);
        EXPECT_EQ(a.ptr - text, b.ptr - text);
        // NaN equals nothing, itself included, and after an error there is no parsed value to
        // compare.
        if (b.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs);
        }
        // Again as float, whose range is narrower: "1e39" fits a double but is out of range here.
        float mineF = 42, theirsF = 42;
        auto c = compat::ParseFloat(text, end, mineF);
        auto d = std::from_chars(text, end, theirsF);
        EXPECT_EQ(c.ec, d.ec);
        EXPECT_EQ(c.ptr - text, d.ptr - text);
        if (d.ec == std::errc() && !std::isnan(theirsF)) {
            EXPECT_EQ(mineF, theirsF);
        }
    }
}

TEST(CompatCharconv, WritesTheShortestTextAsToCharsDoes) {
    // The shorter of plain and exponent form wins: 100000 comes out as 1e+05, five characters
    // against six.
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 12.5f,
                                 -3.0f,
                                 0.1f,
                                 2.9f,
                                 1e20f,
                                 100000.0f,
                                 1e-7f,
                                 123456789.0f,
                                 3.4028235e38f,
                                 1.17549435e-38f,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    std::mt19937 rng(2026);
    std::uniform_int_distribution<std::uint32_t> bits;
    while (values.size() < 3000) {
        float f = BitCast<float>(bits(rng));
        if (!std::isnan(f)) values.push_back(f);
    }
    for (float v : values) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        // to_chars writes no terminating zero, so the string ends at r.ptr.
        ASSERT_EQ(compat::ShortestFloat(v), std::string(buf, r.ptr))
            << "bits " << BitCast<std::uint32_t>(v);
    }
}

TEST(CompatBitCast, MatchesTheStandardOne) {
    // Sign 0, exponent 127 and a zero fraction give 0x3F800000; static_assert also requires
    // BitCast to work at compile time.
    static_assert(BitCast<std::uint32_t>(1.0f) == 0x3F800000u);
    EXPECT_EQ(BitCast<float>(0xC0490FDBu), -3.14159274f);
}

}  // namespace
}  // namespace velmora
