// Level map files: reading, decoding and the board built from them.
#include <gtest/gtest.h>

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "jewels/JewelSpawner.h"
#include "platform/render/Sprite.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

// Checks map text on three levels: the parser alone, the decoding of single codes, and whole
// boards that a PlayWorld builds from a map. Map rows run from the top down while board y runs
// upwards, so rows[r] in these tests is board row y = 8 - r. The board tests load a map and then
// step a few frames before looking, because cells, border and jewels appear at different times.
// Rows repeats one line of text with a line feed after it, nine times by default, which makes a
// full map of 63 fields when the line holds seven.
std::string Rows(const std::string& row, int n = 9) {
    std::string s;
    for (int i = 0; i < n; ++i) s += row + "\n";
    return s;
}

TEST(MapReader, AcceptsAndRefusesTheFileShapesThatMatter) {
    const std::string lf = Rows("1,1,1,1,1,1,1");
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        const char* logged;  // the log line of a refused file
    };
    // Fields count from 0, and a line break separates fields just as a comma does. A comma before
    // the break therefore leaves an empty field 7 after fields 0 to 6. The word case has four full
    // rows, fields 0 to 27, so "one" is field 30. Eight rows give 56 numbers plus the empty field
    // after the last line feed, hence 57; that empty field is not reported as a bad integer, so
    // the count is judged first. Past the 63rd field even "x" does no harm.
    const Case cases[] = {
        {"line feeds", lf, true, ""},
        {"carriage returns before line feeds", Rows("1,1,1,1,1,1,1\r"), true, ""},
        {"no line break at the end", lf.substr(0, lf.size() - 1), true, ""},
        {"extra fields after the 63rd", lf + "5,5,x,,", true, ""},
        {"tabs separate fields too", Rows("1\t1\t1\t1\t1\t1\t1"), true, ""},
        {"white space and signs around numbers", Rows(" +1, 1 ,1,-0,1,1,1"), true, ""},
        {"a comma before each line break", Rows("1,1,1,1,1,1,1,"), false,
         "Map Maps/t: field 7 is not an integer: \"\""},
        {"a word in a field",
         Rows("1,1,1,1,1,1,1", 4) + "1,1,one,1,1,1,1\n" + Rows("1,1,1,1,1,1,1", 4), false,
         "Map Maps/t: field 30 is not an integer: \"one\""},
        {"fewer than 63 fields", Rows("1,1,1,1,1,1,1", 8), false,
         "Map Maps/t: 57 fields, 63 needed"},
        {"a sign on its own", Rows("1,1,1,+,1,1,1"), false,
         "Map Maps/t: field 3 is not an integer: \"+\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing here lets the count below mean exactly one line for this refused text, not a
        // sum over earlier cases.
        Log::Clear();
        auto grid = GribManager::ParseMap(c.text, "Maps/t");
        EXPECT_EQ(grid.has_value(), c.loads);
        if (!c.loads) {
            EXPECT_EQ(Log::Lines().size(), 1u);
            EXPECT_TRUE(Log::Contains(c.logged))
                << (Log::Lines().empty() ? "" : Log::Lines().back());
        }
    }
}

TEST(MapReader, FieldZeroIsTopLeftAndField62IsBottomRight) {
    std::string text;
    // Each field holds its own index plus 100, so a value read back tells which field it came
    // from. Field k lands at x = k % 7, y = 8 - k / 7: field 7 is (0, 7) and field 62 is (6, 0).
    for (int k = 0; k < 63; ++k) text += std::to_string(k + 100) + (k % 7 == 6 ? "\n" : ",");
    auto grid = GribManager::ParseMap(text, "Maps/t");
    ASSERT_TRUE(grid);
    EXPECT_EQ((*grid)(0, 8), 100);
    EXPECT_EQ((*grid)(6, 8), 106);
    EXPECT_EQ((*grid)(0, 7), 107);
    EXPECT_EQ((*grid)(6, 0), 162);
}

TEST(CellDecoding, CodesGiveTypeAndEffect) {
    struct Case {
        int code, type, effect;
    };
    // A single digit is the type itself with effect 0. From 11 upwards the tens digit is the type
    // and the units digit the effect, so 24 gives type 2 with effect 4. Code 10 stands apart: it
    // gives type 0, not 1.
    const Case cases[] = {{1, 1, 0},  {2, 2, 0},  {3, 3, 0},  {4, 4, 0},  {10, 0, 0},
                          {11, 1, 1}, {14, 1, 4}, {15, 1, 5}, {24, 2, 4}, {25, 2, 5},
                          {34, 3, 4}, {35, 3, 5}, {44, 4, 4}, {45, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Cell cell = GribManager::SetCell(c.code, 3, 5);
        EXPECT_EQ(cell.CellType, c.type);
        EXPECT_EQ(cell.CellEffect, c.effect);
        EXPECT_EQ(cell.CellPosition, Vec2(3, 5));
    }
}

TEST(BoardConstruction, MissionTotalsCountLayersUnderCoversAlike) {
    struct Case {
        const char* name;
        int a, b, c;  // three codes placed in the bottom row
        int notEmpty, t1, t2, t3;
    };
    // The totals are cumulative: type 2 counts in t1, type 3 in t1 and t2, type 4 in all three.
    // Codes 2, 3 and 4 thus give 3, 2 and 1, and a units digit of 4 or 5 changes nothing. Type 1
    // adds to no total, covered or not.
    const Case cases[] = {
        {"plain layers", 2, 3, 4, 3, 3, 2, 1},
        {"layers under locks", 24, 34, 44, 3, 3, 2, 1},
        {"layers under ice", 25, 35, 45, 3, 3, 2, 1},
        {"covered plain cells are no missions", 14, 15, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        auto rows = std::vector<std::vector<int>>(9, std::vector<int>(7, 1));
        rows[8][0] = c.a;
        rows[8][3] = c.b;
        rows[8][6] = c.c;
        w.LoadArcade(PlayWorld::MapRows(rows));
        // Cells are made in the first frame and the border in the second, so three steps leave
        // both ready while the jewels are still to come.
        w.Step(3);
        GameController& gc = w.Game();
        EXPECT_EQ(gc.CellNotEmpty, c.notEmpty);
        EXPECT_EQ(gc.m_iCellCount_Type1, c.t1);
        EXPECT_EQ(gc.m_iCellCount_Type2, c.t2);
        EXPECT_EQ(gc.m_iCellCount_Type3, c.t3);
        // The running counters start at zero; just the totals are filled in by building the board.
        EXPECT_EQ(gc.m_iCellCountCur_Type1 + gc.m_iCellCountCur_Type2 + gc.m_iCellCountCur_Type3,
                  0);
    }
}

TEST(BoardConstruction, CheckerboardAndMaskSquaresAtAll63Positions) {
    PlayWorld w;
    // Holes on a diagonal band, so both parities meet holes.
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    // One hole per row, at x = 0, 3, 6, 2, 5, 1, 4, 0, 3 from the top down, makes the nine holes
    // subtracted in the count below.
    for (int r = 0; r < 9; ++r) rows[r][(r * 3) % 7] = 0;
    w.LoadArcade(PlayWorld::MapRows(rows));
    w.Step(3);
    GribManager& gm = w.Grib();
    int caroSquares = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            const bool isCell = rows[8 - y][x] == 1;
            ASSERT_TRUE(gm.arrObjMaskCell(x, y));
            // A mask object exists at a hole too, but inactive, whereas the cell and its object
            // are absent there.
            EXPECT_EQ(gm.arrObjMaskCell(x, y)->activeSelf(), isCell);
            EXPECT_EQ(gm.arrObjMaskCell(x, y)->transform.localPosition,
                      Vec3(float(x), float(y), 0));
            EXPECT_EQ(bool(gm.GribCell(x, y)), isCell);
            EXPECT_EQ(bool(gm.GribCellObj(x, y)), isCell);
        }
    for (auto& child : gm.GirbCaroParent->children()) {
        const Vec3 p = child->transform.localPosition;
        // Local positions are whole cell coordinates, so their sum gives the parity: (2, 1) is odd
        // and takes picture 0, (0, 0) is even and takes picture 1.
        const bool odd = (int(p.x) + int(p.y)) % 2 == 1;
        EXPECT_EQ(child->Get<Sprite>()->picture, gm.arrSpriteCaro[odd ? 0 : 1]);
        EXPECT_EQ(rows[8 - int(p.y)][int(p.x)], 1);
        ++caroSquares;
    }
    EXPECT_EQ(caroSquares, 63 - 9);
    // Without this, two equal pictures would let the parity check pass whatever the pattern.
    EXPECT_NE(gm.arrSpriteCaro[0], gm.arrSpriteCaro[1]);
}

TEST(BoardConstruction, AnIsolatedCellGetsFourSidesAndFourOuterCorners) {
    PlayWorld w;
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 0));
    for (int r = 6; r < 9; ++r) rows[r] = std::vector<int>(7, 1);  // a playable block at the bottom
    rows[8 - 6][3] = 1;                                            // the lonely cell (3, 6)
    w.LoadArcade(PlayWorld::MapRows(rows));
    w.Step(3);
    std::vector<std::string> near;
    for (auto& piece : w.Grib().BorderParent->children()) {
        const Vec3 p = piece->transform.localPosition;
        // Pieces sit around the cell's centre, so 0.6 on both axes catches its own ring. The block
        // ends at y = 2, far enough below for its border to stay out.
        if (std::abs(p.x - 3) <= 0.6f && std::abs(p.y - 6) <= 0.6f) near.push_back(piece->name);
    }
    // Sorting makes the comparison independent of the order in which pieces were created; the
    // wanted names are listed alphabetically for the same reason.
    std::sort(near.begin(), near.end());
    const std::vector<std::string> want = {"border_bottom",          "border_left",
                                           "border_right",           "border_top",
                                           "corner_out_bottom_left", "corner_out_bottom_right",
                                           "corner_out_top_left",    "corner_out_top_right"};
    EXPECT_EQ(near, want);
}

TEST(BoardConstruction, InnerCornersSitAroundAHoleInsideTheBoard) {
    PlayWorld w;
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    rows[8 - 4][3] = 0;  // one hole in the middle
    w.LoadArcade(PlayWorld::MapRows(rows));
    w.Step(3);
    int inner = 0;
    // rfind with position 0 tests for a prefix, so "corner_out_" pieces are not counted here.
    for (auto& piece : w.Grib().BorderParent->children())
        if (piece->name.rfind("corner_in_", 0) == 0) ++inner;
    int sides = 0;
    for (auto& piece : w.Grib().BorderParent->children())
        if (piece->name.rfind("border_", 0) == 0) ++sides;
    EXPECT_EQ(inner, 4);
    EXPECT_EQ(sides, 2 * 7 + 2 * 9 + 4);  // the outline plus the hole's four sides
}

TEST(BoardConstruction, BuildsCellsOverTwoFramesAndJewelsOneSecondLater) {
    PlayWorld w;
    // Loading alone builds nothing; the steps that follow drive the construction, and their order
    // is what this test pins down.
    w.LoadArcade(PlayWorld::FullMap(1));
    EXPECT_FALSE(w.Grib().Built());
    w.Step(1);  // the map is read, the cells are made at the end of the frame
    EXPECT_TRUE(w.Grib().Built());
    EXPECT_EQ(w.Grib().BorderParent->children().size(), 0u);
    w.Step(1);  // the border at the end of the second frame
    // 32 sides plus the four outer corners of a full board.
    EXPECT_EQ(w.Grib().BorderParent->children().size(), 2u * 7 + 2 * 9 + 4);
    EXPECT_EQ(w.JewelAt(0, 0), nullptr);
    w.Advance(1.0f);
    EXPECT_NE(w.JewelAt(0, 0), nullptr);
    // NoSelect is still active when the jewels arrive and goes off within the next half second.
    EXPECT_TRUE(w.Game().NoSelect->activeSelf());
    w.Advance(0.5f);
    EXPECT_FALSE(w.Game().NoSelect->activeSelf());
    EXPECT_EQ(w.Game().GameState, PLAYING);
    // Every plain jewel has grown in with "Enable".
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            EXPECT_FLOAT_EQ(w.Jewel(x, y).Picture()->transform.localScale.x, 1.0f);
}

TEST(BoardConstruction, BadMapFilesLogOneLineAndTheLevelStartGoesOn) {
    struct Case {
        const char* name;
        const char* map;  // nullptr: no file at all
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", nullptr, "Map Maps/9999: not found"},
        {"not an integer", "1,1,1,1,1,1,x\n", "Map Maps/9999: field 6 is not an integer: \"x\""},
        {"too short", "1,1,1\n", "Map Maps/9999: 4 fields, 63 needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        if (c.map) {
            std::string text = c.map;
            // The length separates the two texts: the 14-character line is padded to a full map,
            // so its "x" is what gets reported, while "1,1,1" stays short and fails on the count,
            // its final line feed adding a fourth, empty field.
            if (text.size() > 8) text += Rows("1,1,1,1,1,1,1", 8);  // a full file but one field
            w.StartArcade(text, 9999);
        } else {
            // A level whose file does not exist at all.
            PLayerInfo::MODE = 1;
            // StartArcade takes a map text, so this case sets the mode and the record for level
            // 9999 by hand before the scene loads, then runs the level start itself.
            PLayerInfo::MapPlayer = PLayerInfo::DefaultRecord(9999);
            w.LoadScene("PlayScene");
            w.RunLevelStart();
        }
        EXPECT_TRUE(w.Logged(c.logged));
        // A refused map leaves no cells and no jewels, yet the state still reaches PLAYING and
        // NoSelect is released, so the level start does not depend on a built board.
        EXPECT_FALSE(w.Grib().Built());
        EXPECT_EQ(w.Grib().GribParent->children().size(), 0u);
        EXPECT_EQ(w.Spawner().JewelParent->children().size(), 0u);
        EXPECT_EQ(w.Game().GameState, PLAYING);
        EXPECT_FALSE(w.Game().NoSelect->activeSelf());
        w.Advance(1.0f);  // frames go on without a board
    }
}

}  // namespace
}  // namespace velmora::test
