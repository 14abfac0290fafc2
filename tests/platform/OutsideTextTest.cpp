/*
 * Runs a table of texts and byte bounds through both forms of the cut, the one that returns a copy
 * and the one that changes its argument, and expects the same result from each.
 */
#include "platform/core/OutsideText.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(OutsideText, CutsAtTheBoundNeverInsideAUtf8Sequence) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t max;
        std::string cut;
    };
    // The four-byte sign after "a" makes 5 bytes. A bound of 4 would keep three of the sign's
    // bytes, so the whole sign goes and 1 byte is left.
    const Case cases[] = {
        {"short enough", "Velmora", 7, "Velmora"},
        {"plain bytes", "Velmora", 3, "Vel"},
        {"empty", "", 5, ""},
        {"nothing left", "abc", 0, ""},
        {"two-byte letter kept whole", "ab\xc3\xa9", 4, "ab\xc3\xa9"},
        {"two-byte letter dropped whole", "ab\xc3\xa9", 3, "ab"},
        {"four-byte sign dropped whole", "a\xf0\x9f\x92\x8e", 4, "a"},
        {"four-byte sign kept whole",
         "a\xf0\x9f\x92\x8e"
         "b",
         5, "a\xf0\x9f\x92\x8e"},
        // Stray continuation bytes (not UTF-8 at all): at most three are stepped back over.
        {"stray continuation bytes", "\x80\x80\x80\x80\x80\x80", 5, "\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string got = OutsideText::Cut(c.text, c.max);
        EXPECT_LE(got.size(), c.max);
        EXPECT_EQ(got, c.cut);
        std::string in = c.text;
        EXPECT_EQ(OutsideText::CutInPlace(in, c.max), c.text.size() > c.max);
        EXPECT_EQ(in, got);
    }
}

}  // namespace
}  // namespace velmora
