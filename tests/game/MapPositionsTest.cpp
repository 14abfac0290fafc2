/*
 * Checks the table that places the 500 level buttons on the map: the shipped text, the parser's
 * rules and the path used when the text can't be read. Level n is entry n - 1 throughout. The
 * table is kept between calls to Table, so the last test calls Forget after it swaps the text and
 * again after it puts the text back; without the second call, later tests would still get the
 * replacement path.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/TextResources.h"
#include "progress/MapPositions.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

// The table the game ships: the fixed rows exactly, and one winding path within the map's
// bounds between them.
TEST(MapPositions, TheShippedTableKeepsTheFixedRowsAndTheBounds) {
    auto text = TextResources::Load(MapPositions::kAsset);
    ASSERT_TRUE(text.has_value()) << "assets/" << MapPositions::kAsset << " is missing";
    auto table = MapPositions::Parse(*text);
    ASSERT_TRUE(table.has_value());
    const auto& p = *table;
    for (const auto& row : MapPositions::kFixed) {
        SCOPED_TRACE(row.level);
        EXPECT_NEAR(p[row.level - 1].x, row.x, 1e-4f);
        EXPECT_NEAR(p[row.level - 1].y, row.y, 1e-4f);
    }
    float sum = 0, shortest = 1e9f, longest = 0;
    for (int i = 0; i < MapPositions::COUNT; ++i) {
        EXPECT_LE(std::fabs(p[i].x), 2.2f) << "level " << i + 1;
        EXPECT_GE(p[i].y, -3.352f - 1e-4f);
        EXPECT_LE(p[i].y, 175.42f + 1e-4f);
        // The first level has no predecessor to measure from, so 500 levels give 499 distances,
        // the number the average below divides by.
        if (i == 0) continue;
        float d = Distance(p[i - 1], p[i]);
        sum += d;
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_GE(shortest, 0.43f - 1e-3f);
    EXPECT_LE(longest, 4.51f + 1e-3f);
    EXPECT_NEAR(sum / (MapPositions::COUNT - 1), 0.78f, 0.08f);
    // It winds: the path crosses the middle of the map many times on its way up.
    int crossings = 0;
    // Adds one each time two neighbouring levels lie on different sides of x = 0.
    for (int i = 1; i < MapPositions::COUNT; ++i) crossings += (p[i - 1].x < 0) != (p[i].x < 0);
    EXPECT_GT(crossings, 20);
    // Where the path folds back, buttons far apart in level order still keep a button's
    // width (0.5) and a margin between them.
    for (int i = 0; i < MapPositions::COUNT; ++i)
        for (int j = i + 1; j < MapPositions::COUNT; ++j)
            EXPECT_GE(Distance(p[i], p[j]), 0.62f - 1e-4f) << "levels " << i + 1 << ", " << j + 1;
}

TEST(MapPositions, ParseAcceptsOnlyFiveHundredPairs) {
    std::string good;
    // Row i holds (0.01 i, 0.3 i), so the last row's y is 499 x 0.3 = 149.7. Finding it at entry
    // 499 shows that the comment and the blank line took up no row.
    for (int i = 0; i < 500; ++i)
        good += std::to_string(i * 0.01) + " " + std::to_string(i * 0.3) + "\n";
    auto parsed = MapPositions::Parse("# a comment\n\n" + good);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_FLOAT_EQ((*parsed)[499].y, 149.7f);
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text breaks one rule. The first search starts before the final line break and so cuts
    // off exactly the last line, leaving 499. The texts with a wrong first line replace it, so the
    // count stays at 500 and the line itself must be refused.
    const Case bad[] = {
        {"one line short", good.substr(0, good.rfind('\n', good.size() - 2) + 1)},
        {"a line too many", good + "1 1\n"},
        {"three numbers", "1 2 3\n" + good.substr(good.find('\n') + 1)},
        {"not a number", "x 2\n" + good.substr(good.find('\n') + 1)},
        {"empty", ""},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MapPositions::Parse(c.text).has_value());
    }
}

TEST(MapPositions, WithoutTheAssetThePathRunsThroughTheFixedRows) {
    test::TestWorld w;
    // The text holds no pair of numbers, so parsing fails and the table has to be built from the
    // fixed rows.
    TextResources::Override(MapPositions::kAsset, "broken");
    MapPositions::Forget();
    const auto& p = MapPositions::Table();
    ASSERT_EQ(p.size(), 500u);
    for (const auto& row : MapPositions::kFixed) {
        EXPECT_FLOAT_EQ(p[row.level - 1].x, row.x);
        EXPECT_FLOAT_EQ(p[row.level - 1].y, row.y);
    }
    // The fallback is reported once and not for every row.
    EXPECT_EQ(Log::Lines().size(), 1u);
    TextResources::ClearOverrides();
    MapPositions::Forget();
}

}  // namespace
}  // namespace velmora
