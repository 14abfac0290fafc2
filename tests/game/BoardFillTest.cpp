// The first fill, the topmost-lock rule, special jewels, the move search and the
// construction's fallback when no board offers a move.
#include <gtest/gtest.h>

#include <set>

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextResources.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "platform/services/FakeAnalytics.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "progress/DataLoader.h"
#include "progress/PlayerUtils.h"
#include "scenes/MapScene.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

TEST(FirstFill, NeverCompletesALineToTheLeftOrDownwards) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        PlayWorld w(seed);
        w.StartClassic(PlayWorld::FullMap(1));
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y) {
                const int t = w.TypeAt(x, y);
                ASSERT_GE(t, 0);
                if (x >= 2) {
                    EXPECT_FALSE(w.TypeAt(x - 1, y) == t && w.TypeAt(x - 2, y) == t)
                        << x << "," << y;
                }
                if (y >= 2) {
                    EXPECT_FALSE(w.TypeAt(x, y - 1) == t && w.TypeAt(x, y - 2) == t)
                        << x << "," << y;
                }
            }
        EXPECT_TRUE(w.Support().isNoMoreMove());  // the board offers a move
    }
}

TEST(FirstFill, ClassicDrawsSevenColoursArcadeSix) {
    std::set<int> classic, arcade;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        PlayWorld c(seed);
        c.StartClassic(PlayWorld::FullMap(1));
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y) classic.insert(c.TypeAt(x, y));
        PlayWorld a(seed);
        a.StartArcade(PlayWorld::FullMap(1));
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y) arcade.insert(a.TypeAt(x, y));
    }
    EXPECT_EQ(classic, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(arcade, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(FirstFill, NoJewelBelowTheTopmostLockOfAColumn) {
    PlayWorld w;
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
    rows[8 - 5][1] = 14;  // column 1: a lock in row 5
    rows[8 - 2][1] = 14;  //           and a lower one that changes nothing
    rows[8 - 8][4] = 14;  // column 4: a lock in the top row
    w.StartArcade(PlayWorld::MapRows(rows));
    for (int y = 0; y < 9; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(w.JewelAt(1, y) != nullptr, y >= 5);
        EXPECT_EQ(w.JewelAt(4, y) != nullptr, y == 8);
        EXPECT_NE(w.JewelAt(0, y), nullptr);
    }
}

TEST(SpawnJewelPower, PicturesTemplatesAndGlowByPower) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    JewelSpawner& sp = w.Spawner();
    struct Case {
        const char* name;
        int type, power;
        int picture;  // expected picture id, -2: the magic template's own
        bool glow;
    };
    const Case cases[] = {
        {"row lightning", 2, 2, sp.JewelSpriteArrow[4], true},
        {"column lightning of colour 2", 2, 3, sp.JewelSpriteArrow[5], true},
        {"bomb", 3, 1, sp.JewelSpriteBoom[3], true},
        {"magic", 8, 8, -2, true},
        {"time jewel", 1, 4, sp.JewelSprite[1], false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, "."}}));  // the regrouped cell
        GameObject* o = sp.SpawnJewelPower(c.type, c.power, Vec3(3.7f, 4.2f, -0.5f));
        ASSERT_NE(o, nullptr);
        JewelObj* j = o->Get<JewelObj>();
        EXPECT_EQ(w.JewelAt(3, 4), j);
        EXPECT_EQ(sp.JewelGrib(3, 4).get(), o);
        EXPECT_EQ(j->jewel.JewelType, c.type);
        EXPECT_EQ(j->jewel.JewelPower, c.power);
        EXPECT_EQ(j->jewel.JewelPosition, Vec2(3, 4));
        EXPECT_EQ(o->transform.localPosition, Vec3(3, 4, -0.5f));
        EXPECT_FALSE(j->TouchArea()->enabled);
        if (c.picture == -2)
            EXPECT_EQ(o->name, "JewelColor");
        else
            EXPECT_EQ(j->render->picture, c.picture);
        EXPECT_EQ(j->Picture()->Find("SpecialGlow") != nullptr, c.glow);
        w.Step();
    }
}

TEST(SpecialJewels, TheListLeavesOutTheStarAndTimeJewels) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(
        "0 1 2 3 4 5 0\n"
        "1 2 3 4 S 0 1\n"
        "2 3h 4 5 0 1 2\n"
        "3 4 5 0t 1 2 3\n"
        "4 5 0 1 2b 3 4\n"
        "5 0 1 2 3 4 5\n"
        "0 1 M 3 4 5 0\n"
        "1 2 3 4 5 0v 1\n"
        "2 3 4 5 0 1 2\n");
    std::vector<Vec2> found;
    for (JewelObj* j : w.Spawner().GetListSpecialJewels()) found.push_back(j->jewel.JewelPosition);
    // Column by column from the left, each from the bottom up.
    const std::vector<Vec2> want = {{1, 6}, {2, 2}, {4, 4}, {5, 1}};
    EXPECT_EQ(found, want);
    EXPECT_TRUE(w.Spawner().CheckJewelBelongList(w.JewelAt(3, 5)));
    EXPECT_FALSE(w.Spawner().CheckJewelBelongList(nullptr));
}

TEST(MoveSearch, FindsTheFirstMoveInScanOrderAndRemembersThePair) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // The only move: the 1 at (4, 2) up into (4, 3) makes 1 1 1 in row 3.
    w.Layout(
        "0 2 0 2 0 2 0\n"
        "3 4 3 4 3 4 3\n"
        "0 2 0 2 0 2 0\n"
        "3 4 3 4 3 4 3\n"
        "0 2 0 2 0 2 0\n"
        "3 4 1 1 3 4 3\n"
        "0 2 0 2 1 2 0\n"
        "3 4 3 4 3 4 3\n"
        "0 2 0 2 0 2 0\n");
    Supporter& sp = w.Support();
    EXPECT_TRUE(sp.isNoMoreMove());
    EXPECT_FALSE(sp.isNomove);
    EXPECT_EQ(sp.AvaiableMove[0], Vec2(4, 2));
    EXPECT_EQ(sp.AvaiableMove[1], Vec2(4, 3));
    EXPECT_EQ(sp.AvaiableObj[0].get(), w.JewelAt(4, 2));
    EXPECT_EQ(sp.AvaiableObj[1].get(), w.JewelAt(4, 3));
}

TEST(MoveSearch, CoveredCellsMagicJewelsAndTheStar) {
    // A board with one move, (4, 2) up into (4, 3), then one cell covered per case.
    const char* oneMove =
        "0 2 0 2 0 2 0\n"
        "3 4 3 4 3 4 3\n"
        "0 2 0 2 0 2 0\n"
        "3 4 3 4 3 4 3\n"
        "0 2 0 2 0 2 0\n"
        "3 4 1 1 3 4 3\n"
        "0 2 0 2 1 2 0\n"
        "3 4 3 4 3 4 3\n"
        "0 2 0 2 0 2 0\n";
    struct Case {
        const char* name;
        int coverX, coverY;  // a cell made icy (-1: none)
        bool move;
    };
    const Case cases[] = {
        {"the only move, uncovered", -1, -1, true},
        {"the moving jewel under ice", 4, 2, false},
        {"the target cell under ice", 4, 3, false},
        {"a line member under ice", 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
        if (c.coverX >= 0) rows[8 - c.coverY][c.coverX] = 15;
        w.StartArcade(PlayWorld::MapRows(rows));
        w.Layout(oneMove);
        EXPECT_EQ(w.Support().isNoMoreMove(), c.move);
        EXPECT_EQ(w.Support().isNomove, !c.move);
    }
    {
        SCOPED_TRACE("a magic jewel beside any jewel is a move, with no hint pair");
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        std::string b = oneMove;
        b[b.size() - 14] = 'M';  // bottom-left corner: the first cell the search visits
        w.Layout(b);
        // Cover the one plain move so only the magic rule is left.
        w.Jewel(4, 2).jewel.JewelType = 5;
        EXPECT_TRUE(w.Support().isNoMoreMove());
        EXPECT_FALSE(w.Support().AvaiableObj[0]);
    }
    {
        SCOPED_TRACE("a magic jewel with no jewel beside it is no move");
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". . . . . . 0\n"
            "M . . . . . .\n");
        EXPECT_FALSE(w.Support().isNoMoreMove());
    }
}

// A shape on which no line of three can ever stand: two-by-two blocks between holes.
std::string BlocksMap() {
    std::vector<std::vector<int>> rows(9, std::vector<int>(7, 0));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x)
            if (x % 3 != 2 && y % 3 != 2) rows[8 - y][x] = 2;
    return PlayWorld::MapRows(rows);
}

TEST(NoPlayableBoard, ArcadeLevelIsPassedWithTwoStarsSavedAndTheNextLevelLoaded) {
    PlayWorld w;
    TextResources::Override("Maps/8", PlayWorld::FullMap(1));
    w.LoadArcade(BlocksMap(), 7);
    w.Advance(1.1f);
    EXPECT_GT(GribManager::iCountReCreate, 30);
    PlayerRef rec = DataLoader::MyData[6];
    EXPECT_EQ(rec->Stars, 2);
    EXPECT_EQ(rec->HightScore, 80000);
    EXPECT_FALSE(rec->Locked);
    EXPECT_FALSE(DataLoader::MyData[7]->Locked);
    EXPECT_EQ(w.analytics->designs, std::vector<std::string>{"LEVEL_ERROR_LOG:Level_7"});
    // Saved before the scene changes.
    PlayerList stored = PlayerUtils().Load();
    EXPECT_EQ(stored[6]->Stars, 2);
    EXPECT_EQ(stored[6]->HightScore, 80000);
    EXPECT_FALSE(stored[7]->Locked);
    // The failed board stays hidden: no jewel grew in.
    EXPECT_FLOAT_EQ(w.Jewel(0, 0).Picture()->transform.localScale.x, 0.0f);
    w.Advance(0.3f);
    EXPECT_EQ(Engine::Get().ActiveScene(), "PlayScene");
    EXPECT_EQ(PLayerInfo::MapPlayer->Level, 8);
    w.Advance(1.3f);
    EXPECT_LE(GribManager::iCountReCreate, 30);  // the next level counts afresh
    EXPECT_NE(w.JewelAt(3, 4), nullptr);
}

TEST(NoPlayableBoard, TheLastLevelGoesBackToTheWorldMap) {
    PlayWorld w;
    RegisterMapScene();
    w.LoadArcade(BlocksMap(), 500);
    w.Advance(1.1f);
    EXPECT_EQ(DataLoader::MyData[499]->Stars, 2);
    w.Advance(0.3f);
    EXPECT_EQ(Engine::Get().ActiveScene(), "MapScene");
}

// Classic mode loses when no move is left. A map on which none of the 31 boards offers one
// ends the level at once: the board shows, the lose panel says "No more moves", and the level
// start does not open the board behind it.
TEST(NoPlayableBoard, ClassicModeLosesWithNoMoreMoves) {
    PlayWorld w;
    w.LoadClassic(BlocksMap());
    w.Advance(1.1f);
    EXPECT_GT(GribManager::iCountReCreate, 30);
    EXPECT_EQ(w.Game().GameState, LOST);
    EXPECT_FALSE(w.Spawner().m_bIsRespawning);
    w.Advance(0.4f);
    EXPECT_FLOAT_EQ(w.Jewel(0, 0).Picture()->transform.localScale.x, 1.0f);  // in view
    w.Advance(0.6f);
    GameObject* lose = w.Clock().LoseUI;
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(lose->activeInHierarchy());
    std::vector<UiText*> texts;
    lose->GetAllInChildren(texts);
    bool caption = false;
    for (const UiText* t : texts) caption = caption || t->text == "No more moves";
    EXPECT_TRUE(caption);
    w.Advance(1.0f);
    EXPECT_EQ(w.Game().GameState, LOST);
    EXPECT_TRUE(w.Game().NoSelect->activeSelf());
    EXPECT_FALSE(w.Spawner().m_bIsRespawning);
    EXPECT_EQ(Engine::Get().ActiveScene(), "PlayScene");
}

}  // namespace
}  // namespace velmora::test
