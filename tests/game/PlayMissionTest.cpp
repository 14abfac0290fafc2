// Missions, the collectible star and the win check, and the bonus strike.
#include <gtest/gtest.h>

#include "board/CellObj.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "level/Timer.h"
#include "platform/input/Input.h"
#include "platform/render/Ui.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

// Each tuple is (x, y, code) with y counted up from the bottom row, while the rows are listed from
// the top, hence rows[8 - y]: {3, 0, 3} lands in rows[8][3]. Cells not named keep code 1. x must
// lie in 0..6 and y in 0..8, as nothing checks them; if a cell is named twice, the later code
// stands.
std::string MapWith(std::vector<std::tuple<int, int, int>> codes) {
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    for (auto [x, y, c] : codes) rows[8 - y][x] = c;
    return PlayWorld::MapRows(rows);
}

std::string CountText(GameObject* icon) {
    return icon->Find("TxCount")->Get<UiText>()->text;
}
// A finished mission swaps its count for the tick, so both halves must hold: an icon showing both,
// or neither, does not pass.
bool Checked(GameObject* icon) {
    return icon->Find("ImgOk")->activeSelf() && !icon->Find("TxCount")->activeSelf();
}

// Removes the jewel standing on (x, y) and lets the board refill.
void TakeAndRefill(PlayWorld& w, int x, int y) {
    // A fatal assertion leaves just this helper; the calling test carries on with its own checks.
    ASSERT_NE(w.JewelAt(x, y), nullptr);
    w.Jewel(x, y).Destroy();
    w.Game().dropjewel();
    w.Advance(2.2f);  // the flying icon lands within 1.7 s, its count is written 0.2 s later
}

TEST(Missions, ATwoLayerCellCountsItsLayersAndBringsTheStar) {
    PlayWorld w;
    w.StartArcade(MapWith({{3, 0, 3}}));
    GameController& gc = w.Game();
    // One cell of code 3 adds to two totals, one per layer, so each icon starts at 0/1.
    EXPECT_EQ(gc.m_iCellCount_Type1, 1);
    EXPECT_EQ(gc.m_iCellCount_Type2, 1);
    EXPECT_EQ(gc.m_iCellCount_Type3, 0);
    // Icons are indexed by type minus one: icons[0] shows Type1 and icons[2] shows Type3.
    auto& icons = gc.m_arrObjCellMission;
    EXPECT_TRUE(icons[0]->activeSelf());
    EXPECT_TRUE(icons[1]->activeSelf());
    EXPECT_FALSE(icons[2]->activeSelf());
    EXPECT_EQ(CountText(icons[0]), "0/1");
    EXPECT_EQ(CountText(icons[1]), "0/1");
    w.Layout(PlayWorld::kQuiet);

    // The counter that moves is the one for the type left behind: the cell goes from 3 to 2, so
    // Type2 gains one and Type1 waits for the last layer.
    TakeAndRefill(w, 3, 0);
    EXPECT_EQ(w.Cell(3, 0).cell.CellType, 2);
    EXPECT_EQ(gc.m_iCellCountCur_Type2, 1);
    EXPECT_TRUE(Checked(icons[1]));
    EXPECT_FALSE(Checked(icons[0]));
    EXPECT_FALSE(gc.isShowStar);
    EXPECT_FALSE(gc.isStar);

    // Removed by hand rather than with TakeAndRefill, so that isShowStar can be seen set before
    // the refill places the star and clears it.
    w.Jewel(3, 0).Destroy();
    EXPECT_EQ(gc.CellNotEmpty, 0);
    EXPECT_TRUE(gc.isShowStar);  // due at the next refill
    gc.dropjewel();
    w.Advance(0.65f);  // the removal step restarted the refill countdown
    EXPECT_FALSE(gc.isShowStar);
    EXPECT_TRUE(gc.isStar);
    ASSERT_TRUE(gc.JewelStar);
    EXPECT_EQ(gc.JewelStar->Y(), 8);  // in the top row of the board
    // The count reaches the icon about 1.9 s after a removal (1.7 s of flight, then 0.2 s), so the
    // tick is checked after 2.65 s in all.
    w.Advance(2.0f);
    EXPECT_TRUE(Checked(icons[0]));
}

TEST(Missions, AThreeLayerCellPeelsOneLayerPerJewel) {
    PlayWorld w;
    w.StartArcade(MapWith({{2, 0, 4}}));
    w.Layout(PlayWorld::kQuiet);
    GameController& gc = w.Game();
    struct Step {
        int type, cur1, cur2, cur3, notEmpty;
    };
    // Code 4 peels through types 3, 2 and 1, adding one to the matching counter each time.
    // CellNotEmpty counts cells, not layers, so it stays 1 until the third jewel goes.
    const Step steps[] = {{3, 0, 0, 1, 1}, {2, 0, 1, 1, 1}, {1, 1, 1, 1, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        TakeAndRefill(w, 2, 0);
        EXPECT_EQ(w.Cell(2, 0).cell.CellType, s.type);
        EXPECT_EQ(gc.m_iCellCountCur_Type1, s.cur1);
        EXPECT_EQ(gc.m_iCellCountCur_Type2, s.cur2);
        EXPECT_EQ(gc.m_iCellCountCur_Type3, s.cur3);
        EXPECT_EQ(gc.CellNotEmpty, s.notEmpty);
    }
}

// CellNotEmpty is zero here without any layer having been cleared, which must not be taken for a
// finished mission: the zero alone does not make the star due.
TEST(Missions, ALevelWithoutLayersNeverPlacesTheStar) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::kQuiet);
    TakeAndRefill(w, 3, 0);
    EXPECT_EQ(w.Game().CellNotEmpty, 0);
    EXPECT_FALSE(w.Game().isShowStar);
    EXPECT_FALSE(w.Game().isStar);
    for (auto* icon : w.Game().m_arrObjCellMission) EXPECT_FALSE(icon->activeSelf());
}

TEST(Missions, TheCountUpdatesOnlyForValidValues) {
    PlayWorld w;
    std::vector<std::tuple<int, int, int>> codes;
    for (int x = 0; x < 7; ++x) codes.push_back({x, 0, 2});
    w.StartArcade(MapWith(codes));
    auto& icons = w.Game().m_arrObjCellMission;
    EXPECT_EQ(CountText(icons[0]), "0/7");
    // The third argument is the delay before the text changes: still 0/7 after 0.1 s, 3/7 after
    // 0.25 s.
    w.Game().UpdateCellCount(1, 3, 0.2f);
    w.Advance(0.1f);
    EXPECT_EQ(CountText(icons[0]), "0/7");
    w.Advance(0.15f);
    EXPECT_EQ(CountText(icons[0]), "3/7");
    // Types 0 and 4 fall outside 1..3 and -1 is no count. With no delay given, a wrongly accepted
    // value would have shown within the 0.1 s that follows.
    w.Game().UpdateCellCount(0, 5, 0);
    w.Game().UpdateCellCount(4, 5, 0);
    w.Game().UpdateCellCount(1, -1, 0);
    w.Advance(0.1f);
    EXPECT_EQ(CountText(icons[0]), "3/7");
}

TEST(Star, PlacedOnTheLowestCellOfItsColumnItWinsTwoSecondsLater) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int>> codes;
        int starY;
        bool wins;
    };
    const Case cases[] = {
        {"row 0 of a full column", {}, 0, true},
        {"row 1 of a full column", {}, 1, false},
        {"row 2 above two holes", {{3, 0, 0}, {3, 1, 0}}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        w.StartArcade(MapWith(c.codes));
        std::vector<PlayWorld::Put> puts = {{3, c.starY, "S"}};
        // Holes in the map are laid out as "." so that the board and the map agree; in the third
        // case this makes row 2 the lowest cell of column 3.
        for (auto [x, y, code] : c.codes)
            if (code == 0) puts.push_back({x, y, "."});
        w.Layout(PlayWorld::With(PlayWorld::kQuiet, puts));
        // Taken before time runs, because a collected star is gone from its cell afterwards. The
        // handle then tests false, where a raw pointer would dangle.
        Handle<GameObject> star(&w.Jewel(3, c.starY).gameObject());
        // The checks at 1.9 s and 2.05 s bracket the two-second wait.
        w.Advance(1.9f);
        EXPECT_FALSE(w.Logged("WIN"));
        w.Advance(0.15f);
        EXPECT_EQ(w.Logged("WIN"), c.wins);
        EXPECT_EQ(bool(star), !c.wins);  // a collected star leaves the board
    }
}

TEST(Star, SwappedDownOntoTheLowestCellItWins) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // The star at (3, 1) swapped with the 1 below, which lands between 1 1 in row 1.
    w.Layout(
        PlayWorld::With(PlayWorld::kQuiet, {{3, 1, "S"}, {3, 0, "1"}, {2, 1, "1"}, {4, 1, "1"}}));
    w.Jewel(3, 1).TouchArea()->enabled = true;
    w.DragCell(3, 1, 3, 0);
    // No time is advanced after the drag: a star brought down by a swap wins at once, without the
    // two-second wait of a star laid out there.
    EXPECT_TRUE(w.Logged("WIN"));
    EXPECT_FALSE(w.Game().JewelStar);
}

TEST(Star, ItsGlowRevealsItWhenTheEntryHasPlayed) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Spawner().SpawnStar(Vec2(3, 8));
    JewelObj* star = w.JewelAt(3, 8);
    EXPECT_EQ(star->gameObject().name, "JewelStar");
    EXPECT_FALSE(star->Picture()->activeSelf());
    EXPECT_TRUE(w.Spawner().StarEffect->activeSelf());
    // 1.7 s and 1.8 s bracket the moment when the glow goes off and the star's own picture takes
    // over.
    w.Advance(1.7f);
    EXPECT_FALSE(star->Picture()->activeSelf());
    w.Advance(0.1f);
    EXPECT_TRUE(star->Picture()->activeSelf());
    EXPECT_FALSE(w.Spawner().StarEffect->activeSelf());
}

TEST(BonusStrike, StripsACoverThenTakesLayeredJewelsThenJewelsUnderTheStar) {
    PlayWorld w;
    // Codes 15 and 14 both give covers, and code 2 gives a single layer. Each kind of target is
    // present from the start, so the order of the strikes shows which is preferred.
    w.StartArcade(MapWith({{0, 8, 15}, {6, 8, 14}, {3, 0, 2}}));
    w.Layout(PlayWorld::kQuiet);
    GameController& gc = w.Game();
    auto covers = [&] { return int(gc.getListCellEffect().size()); };
    ASSERT_EQ(covers(), 2);
    gc.DestroyRandom();
    EXPECT_EQ(covers(), 1);
    EXPECT_NE(w.JewelAt(3, 0), nullptr);
    gc.DestroyRandom();
    EXPECT_EQ(covers(), 0);
    gc.DestroyRandom();  // no cover left: the jewel on the layered cell
    EXPECT_EQ(w.JewelAt(3, 0), nullptr);
    EXPECT_EQ(w.Cell(3, 0).cell.CellType, 1);
    w.Settle();
    // Once the star is out, a strike takes a jewel beneath it.
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{5, 3, "S"}}));
    int below = 0;
    for (int y = 0; y < 3; ++y) below += w.JewelAt(5, y) != nullptr;
    ASSERT_EQ(below, 3);
    // Counted straight after the strike, before anything can fall: three jewels in rows 0 to 2
    // become two, and the star still stands in row 3.
    gc.DestroyRandom();
    below = 0;
    for (int y = 0; y < 3; ++y) below += w.JewelAt(5, y) != nullptr;
    EXPECT_EQ(below, 2);
    EXPECT_NE(w.JewelAt(5, 3), nullptr);
    EXPECT_GE(w.CountObjectsNamed("Bolt"), 1);
}

TEST(BonusStrike, DoesNothingInClassicMode) {
    PlayWorld w;
    w.StartClassic(MapWith({{0, 8, 15}}));
    w.Layout(PlayWorld::kQuiet);
    w.Game().DestroyRandom();
    // Code 15 gives the cell effect 5, so an unchanged 5 means that the cover was not touched.
    EXPECT_EQ(w.Cell(0, 8).cell.CellEffect, 5);
}

TEST(BonusStrike, AMagicJewelMadeByASwapStripsTwoCovers) {
    PlayWorld w;
    w.StartArcade(MapWith({{0, 8, 15}, {6, 8, 15}, {3, 8, 15}}));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet,
                             {{3, 3, "1"}, {1, 4, "1"}, {2, 4, "1"}, {4, 4, "1"}, {5, 4, "1"}}));
    // The 1 moving up closes a row of five from x = 1 to x = 5, the shape that makes a magic
    // jewel. Three covers less two leaves one, already at the swap and with no time advanced.
    w.DragCell(3, 3, 3, 4);
    EXPECT_EQ(w.Game().getListCellEffect().size(), 1u);
}

}  // namespace
}  // namespace velmora::test
