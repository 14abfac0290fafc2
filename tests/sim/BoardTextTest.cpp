// The nine-line board format: every token form, the print/parse round trip and its errors.
#include <gtest/gtest.h>

#include "support/ParamName.h"
#include "velmora-sim/BoardText.h"

namespace velmora::sim {
namespace {

using Kind = BoardToken::Kind;

// One row of the token table. The text serves both as input and as the expected output, so it has
// to be the spelling the writer produces; kinds without a colour or power expect 0 in both fields.
struct TokenCase {
    const char* text;
    Kind kind;
    int colour;
    int power;
};

// Instantiated tests run under "Table/BoardTokens", so the plain TEST below can share the suite
// name.
class BoardTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(BoardTokens, ReadAndWriteBack) {
    const TokenCase& c = GetParam();
    auto t = ParseBoardToken(c.text);
    // Stops here on a refused token, because the checks below dereference the optional.
    ASSERT_TRUE(t.has_value()) << c.text;
    EXPECT_EQ(t->kind, c.kind);
    EXPECT_EQ(t->colour, c.colour);
    EXPECT_EQ(t->power, c.power);
    EXPECT_EQ(FormatBoardToken(*t), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoardTokens,
    testing::Values(TokenCase{".", Kind::Empty, 0, 0}, TokenCase{"0", Kind::Jewel, 0, 0},
                    TokenCase{"6", Kind::Jewel, 6, 0}, TokenCase{"3h", Kind::Jewel, 3, 2},
                    TokenCase{"2v", Kind::Jewel, 2, 3}, TokenCase{"5b", Kind::Jewel, 5, 1},
                    TokenCase{"1t", Kind::Jewel, 1, 4}, TokenCase{"M", Kind::Magic, 0, 0},
                    TokenCase{"S", Kind::Star, 0, 0}),
    [](const testing::TestParamInfo<TokenCase>& i) {
        // Test names may hold only letters, digits and underscores, and "." has none of them, so
        // the empty cell gets a word.
        return std::string(i.param.text) == "." ? std::string("empty")
                                                : test::ParamName(i.param.text);
    });

TEST(BoardTokens, RefuseWhatIsNoToken) {
    // Near misses of valid forms: 7 is one past the last colour, "0x" has an unknown suffix, "0hv"
    // and "Mb" carry one letter too many, and m and s are in the wrong case.
    for (const char* bad : {"", "7", "9", "-1", "0x", "hh", "m", "s", "01", "0hv", "..", "Mb"})
        EXPECT_FALSE(ParseBoardToken(bad).has_value()) << bad;
}

TEST(BoardText, PrintThenParseGivesTheSameBoard) {
    // One of every token, in a pattern that tells rows and columns apart.
    const char* tokens[] = {".", "0", "1h", "2v", "3b", "4t", "5", "6", "M", "S"};
    BoardLayout b;
    int i = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x) {
            const char* t = tokens[(x * 3 + y * 5 + i++) % 10];
            if (std::string(t) == "S" && !(x == 2 && y == 6)) t = "1";  // one star only
            b.at(x, y) = *ParseBoardToken(t);
        }
    const std::string text = FormatBoard(b);
    std::string error;
    auto back = ParseBoard(text, &error);
    ASSERT_TRUE(back.has_value()) << error;
    // Comparing the boards catches a cell lost or moved in reading; comparing the text afterwards
    // shows that writing the parsed board changes nothing.
    EXPECT_EQ(*back, b);
    EXPECT_EQ(FormatBoard(*back), text);
}

TEST(BoardText, TopRowComesFirst) {
    BoardLayout b;
    // y counts upwards from the bottom, so (0, 8) is the first token of the text and (6, 0) the
    // last.
    b.at(0, 8) = *ParseBoardToken("5");
    b.at(6, 0) = *ParseBoardToken("M");
    const std::string text = FormatBoard(b);
    // With one-character tokens a row takes 14 characters: 7 tokens, 6 blanks and the line end.
    EXPECT_EQ(text.substr(0, 14), "5 . . . . . .\n");
    EXPECT_EQ(text.substr(text.size() - 14), ". . . . . . M\n");
}

TEST(BoardText, MalformedBoardsSayWhy) {
    struct Bad {
        std::string text;
        const char* message;
    };
    const std::string row = "0 1 2 3 4 5 6\n";
    std::string eight, ten;
    for (int i = 0; i < 8; ++i) eight += row;
    ten = eight + row + row;
    // The last two cases put eight good rows before a faulty ninth, so the row count is right and
    // only the short row or the unknown token can be what is refused.
    for (const Bad& bad :
         {Bad{eight, "found 8"}, Bad{ten, "9 rows"}, Bad{eight + "0 1 2 3 4 5\n", "7 tokens"},
          Bad{eight + "0 1 2 3 4 5 q\n", "'q'"}}) {
        std::string error;
        EXPECT_FALSE(ParseBoard(bad.text, &error).has_value());
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velmora::sim
