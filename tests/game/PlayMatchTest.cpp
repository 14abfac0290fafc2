// What a swap turns into: plain removals, the special jewels made from matched groups,
// lines on both sides, a magic jewel swapped with a plain one, and the list shapes.
#include <gtest/gtest.h>

#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/Ulti.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

using Puts = std::vector<PlayWorld::Put>;

struct SpecialCase {
    const char* name;
    Puts puts;           // on the quiet board
    int x1, y1, x2, y2;  // the drag
    int type, power;     // what stands at (x2, y2) once the special is placed
    int removed;         // jewels that left the board
};

int CountJewels(const PlayWorld& w) {
    int n = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) n += w.JewelAt(x, y) != nullptr;
    return n;
}

TEST(SpecialCreation, GroupsFoldIntoOneSpecialAtTheMovedJewelsCell) {
    const SpecialCase cases[] = {
        {"straight three", {{3, 3, "1"}, {2, 4, "1"}, {4, 4, "1"}}, 3, 3, 3, 4, -1, -1, 3},
        {"horizontal four",
         {{3, 3, "1"}, {1, 4, "1"}, {2, 4, "1"}, {4, 4, "1"}},
         3,
         3,
         3,
         4,
         1,
         Power::ROW_LIGHTING,
         4},
        {"vertical four",
         {{2, 4, "1"}, {3, 3, "1"}, {3, 5, "1"}, {3, 6, "1"}},
         2,
         4,
         3,
         4,
         1,
         Power::COLLUMN_LIGHTING,
         4},
        {"L of five",
         {{3, 3, "1"}, {4, 4, "1"}, {5, 4, "1"}, {3, 5, "1"}, {3, 6, "1"}},
         3,
         3,
         3,
         4,
         1,
         Power::BOOM,
         5},
        {"T of five",
         {{3, 3, "1"}, {2, 4, "1"}, {4, 4, "1"}, {3, 5, "1"}, {3, 6, "1"}},
         3,
         3,
         3,
         4,
         1,
         Power::BOOM,
         5},
        {"straight five",
         {{3, 3, "1"}, {1, 4, "1"}, {2, 4, "1"}, {4, 4, "1"}, {5, 4, "1"}},
         3,
         3,
         3,
         4,
         JewelKinds::MAGIC,
         Power::MAGIC,
         5},
        {"L of six",
         {{3, 3, "1"}, {4, 4, "1"}, {5, 4, "1"}, {6, 4, "1"}, {3, 5, "1"}, {3, 6, "1"}},
         3,
         3,
         3,
         4,
         JewelKinds::MAGIC,
         Power::MAGIC,
         6},
        {"horizontal six",
         {{3, 3, "1"}, {0, 4, "1"}, {1, 4, "1"}, {2, 4, "1"}, {4, 4, "1"}, {5, 4, "1"}},
         3,
         3,
         3,
         4,
         JewelKinds::MAGIC,
         Power::MAGIC,
         6},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(PlayWorld::With(PlayWorld::kQuiet, c.puts));
        w.Step();
        w.DragCell(c.x1, c.y1, c.x2, c.y2);
        // Every member left the grid at once; the anchor cell is empty until the special comes.
        EXPECT_EQ(CountJewels(w), 63 - c.removed);
        EXPECT_EQ(w.JewelAt(c.x2, c.y2), nullptr);
        EXPECT_EQ(w.Effects().m_iLastCombo, 1);
        w.Advance(0.3f);
        EXPECT_EQ(w.JewelAt(c.x2, c.y2), nullptr);  // 0.4 s after the match, not before
        w.Advance(0.12f);
        if (c.power < 0) {
            EXPECT_EQ(w.JewelAt(c.x2, c.y2), nullptr);
            continue;
        }
        JewelObj* made = w.JewelAt(c.x2, c.y2);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->jewel.JewelType, c.type);
        EXPECT_EQ(made->jewel.JewelPower, c.power);
        EXPECT_FALSE(made->TouchArea()->enabled);
        w.Advance(0.22f);
        EXPECT_TRUE(made->TouchArea()->enabled);  // touchable 0.2 s after it was placed
    }
}

// The refill countdown started by the match, the regrouped jewels' slide and removal and the
// special's 0.4 s wait all end within a frame of each other. Whatever the frames, the special
// stands in its cell before any refill, and the jewel above the cell (the star, a bomb, a
// plain jewel) is neither dropped into it nor swallowed.
TEST(SpecialCreation, TheSpecialComesBeforeTheRefillAtAnyFrameRate) {
    struct Frames {
        const char* name;
        std::vector<float> pattern;  // frame times, repeated
    };
    const Frames rates[] = {
        {"60 fps", {1 / 60.0f}},
        {"30 fps", {1 / 30.0f}},
        {"24 fps", {1 / 24.0f}},
        {"20 fps", {1 / 20.0f}},
        {"144 fps", {1 / 144.0f}},
        {"uneven", {1 / 60.0f, 1 / 20.0f, 1 / 45.0f}},
        {"a hitch", {1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 1 / 3.0f}},
    };
    const char* above[] = {"S", "2b", "4"};
    for (const Frames& r : rates)
        for (const char* item : above) {
            SCOPED_TRACE(std::string(r.name) + ", " + item + " above the special's cell");
            PlayWorld w(3);
            w.StartArcade(PlayWorld::FullMap(1));
            w.Layout(PlayWorld::With(
                PlayWorld::kQuiet,
                {{3, 3, "1"}, {1, 4, "1"}, {2, 4, "1"}, {4, 4, "1"}, {3, 5, item}}));
            w.Step();
            Handle<JewelObj> top(w.JewelAt(3, 5));
            const long long lostBefore = JewelObj::lostJewels;
            w.DragCell(3, 3, 3, 4);
            int frame = 0, specialAt = -1, refillAt = -1;
            for (float t = 0; t < 3.0f; ++frame) {
                const float dt = r.pattern[size_t(frame) % r.pattern.size()];
                Engine::Get().Frame(dt);
                t += dt;
                if (specialAt < 0 && w.PowerAt(3, 4) == Power::ROW_LIGHTING) specialAt = frame;
                if (refillAt < 0 && w.JewelAt(1, 4)) refillAt = frame;
                if (specialAt < 0 && refillAt < 0) {
                    ASSERT_TRUE(top);
                    EXPECT_EQ(w.JewelAt(3, 5), top.get()) << "frame " << frame;
                }
            }
            ASSERT_GE(specialAt, 0);
            ASSERT_GE(refillAt, 0);
            EXPECT_LT(specialAt, refillAt);
            EXPECT_EQ(JewelObj::lostJewels, lostBefore) << JewelObj::lastLost;
            EXPECT_FALSE(w.Logged("Special not made at (3,4): the cell holds a jewel"));
            if (std::string(item) == "S") {
                // Nothing takes the star but its collection.
                ASSERT_TRUE(top);
                EXPECT_TRUE(w.Spawner().CheckJewelBelongList(top.get()));
                EXPECT_TRUE(w.Game().isStar);
            }
        }
}

// A special whose cell is taken after all keeps out: nothing standing on the board is
// destroyed to make room for it.
TEST(SpecialCreation, ASpecialNeverSwallowsARegisteredJewel) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::kQuiet);
    w.Step();
    Handle<JewelObj> there(w.JewelAt(3, 4));
    const long long lostBefore = JewelObj::lostJewels;
    EXPECT_EQ(w.Spawner().SpawnJewelPower(1, Power::BOOM, Vec3(3, 4, 0)), nullptr);
    w.Step(2);
    ASSERT_TRUE(there);
    EXPECT_EQ(w.JewelAt(3, 4), there.get());
    EXPECT_EQ(JewelObj::lostJewels, lostBefore);
    EXPECT_TRUE(w.Logged("Special not made at (3,4): the cell holds a jewel"));
}

TEST(SwapLines, ASwapThatCompletesLinesOnBothSidesRemovesBothAndRaisesTheComboByTwo) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // The 1 going up meets 1 _ 1 in row 4; the 2 coming down meets 2 _ 2 in row 3.
    w.Layout(PlayWorld::With(PlayWorld::kQuiet,
                             {{3, 3, "1"}, {2, 4, "1"}, {4, 4, "1"}, {2, 3, "2"}, {4, 3, "2"}}));
    w.DragCell(3, 3, 3, 4);
    EXPECT_EQ(CountJewels(w), 63 - 6);
    for (int x = 2; x <= 4; ++x) {
        EXPECT_EQ(w.JewelAt(x, 4), nullptr);
        EXPECT_EQ(w.JewelAt(x, 3), nullptr);
    }
    EXPECT_EQ(w.Effects().m_iLastCombo, 2);
}

TEST(SwapLines, AMagicJewelSwappedWithAPlainJewelClearsItsColour) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{1, 4, "M"}}));
    int zeros = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) zeros += w.TypeAt(x, y) == 0;
    ASSERT_EQ(zeros, 20);
    w.DragCell(1, 4, 2, 4);
    EXPECT_TRUE(w.Game().NoSelect->activeSelf());  // the colour clear blocks touches briefly
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_NE(w.TypeAt(x, y), 0) << x << "," << y;
    EXPECT_EQ(w.JewelAt(2, 4), nullptr);  // the magic jewel went too
    EXPECT_EQ(CountJewels(w), 63 - 21);
    EXPECT_EQ(w.TypeAt(1, 2), 2);  // other colours stay
    // The magic jewel's own removal fires its power 0.2 s later: one more colour goes, and the
    // blocker lifts 0.2 s after that.
    w.Advance(0.25f);
    EXPECT_TRUE(w.Game().NoSelect->activeSelf());
    w.Advance(0.2f);
    EXPECT_FALSE(w.Game().NoSelect->activeSelf());
}

TEST(SwapLines, AMagicJewelSwappedWithATimeJewelTakesThePlainBranch) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{1, 4, "M"}, {2, 4, "0t"}}));
    w.DragCell(1, 4, 2, 4);
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_NE(w.TypeAt(x, y), 0);
    EXPECT_FALSE(w.Logged("*********** Type 8 vs Boom | Boom vs Type8"));
}

TEST(SwapLines, TwoSpecialsSwappedTogetherTakeThePairBranchEvenWithoutALine) {
    struct Case {
        const char* a;
        const char* b;
        const char* logged;  // nullptr: the plain branch (refused without a line)
    };
    const Case cases[] = {
        {"1b", "2b", "*********** Boom vs Boom"},
        {"1h", "2v", "*********** Thunder vs Thunder"},
        {"1b", "2h", "*********** Boom vs Thunder"},
        {"1v", "2b", "*********** Thunder vs Boom"},
        {"M", "2b", "*********** Type 8 vs Boom | Boom vs Type8"},
        {"1h", "M", "*********** Thunder vs Type 8 | Type 8 vs Thunder"},
        {"M", "M", "*********** Type8 vs Type 8"},
        {"1b", "2t", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " with " + c.b);
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{3, 4, c.a}, {4, 4, c.b}}));
        w.Step();
        JewelObj* a = w.JewelAt(3, 4);
        w.DragCell(3, 4, 4, 4);
        if (c.logged) {
            EXPECT_TRUE(w.Logged(c.logged));
            EXPECT_EQ(a->jewel.JewelPosition, Vec2(4, 4));
        } else {
            EXPECT_EQ(a->jewel.JewelPosition, Vec2(3, 4));  // refused: no line on either side
        }
    }
}

TEST(CascadeCheck, ALandingJewelResolvesTheWholeShapeItTouchesAndAnchorsIt) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // An L: the corner (3, 4) has 1 1 to its right and 1 below it; the jewel landing in (3, 2)
    // completes the vertical arm (3, 2)-(3, 4).
    w.Layout(PlayWorld::With(PlayWorld::kQuiet,
                             {{3, 4, "1"}, {4, 4, "1"}, {5, 4, "1"}, {3, 3, "1"}, {3, 2, "1"}}));
    JewelObj* lander = w.JewelAt(3, 2);
    EXPECT_EQ(lander->getListcount(), 3);
    EXPECT_EQ(w.Jewel(3, 4).getListcount(), 5);
    lander->RuleChecker();
    EXPECT_TRUE(lander->Checked);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{3, 2}, {3, 3}, {3, 4}, {4, 4}, {5, 4}})
        EXPECT_EQ(w.JewelAt(x, y), nullptr) << x << "," << y;
    w.Advance(0.42f);
    ASSERT_NE(w.JewelAt(3, 2), nullptr);
    EXPECT_EQ(w.PowerAt(3, 2), Power::BOOM);  // made in the landing jewel's cell
}

TEST(CascadeCheck, ListOrdersAndShapes) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // A jewel between two of its colour: (right neighbour, left neighbour, itself).
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{2, 4, "1"}, {3, 4, "1"}, {4, 4, "1"}}));
    JewelList l = w.Jewel(3, 4).getList();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], w.JewelAt(4, 4));
    EXPECT_EQ(l[1], w.JewelAt(2, 4));
    EXPECT_EQ(l[2], w.JewelAt(3, 4));
    // At the right end of three in a row: nearest left first, then itself.
    w.Layout(
        PlayWorld::With(PlayWorld::kQuiet, {{1, 4, "1"}, {2, 4, "1"}, {3, 4, "1"}, {4, 4, "1"}}));
    l = w.Jewel(4, 4).getList();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], w.JewelAt(3, 4));
    EXPECT_EQ(l[2], w.JewelAt(1, 4));
    EXPECT_EQ(l[3], w.JewelAt(4, 4));
    EXPECT_EQ(GameController::CheckListShape(l), "row");
    // Three magic jewels in a line are a line of type 8.
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{2, 4, "M"}, {3, 4, "M"}, {4, 4, "M"}}));
    EXPECT_EQ(w.Jewel(3, 4).getListcount(), 3);
    // The star stops every scan; a covered jewel too (see the cover tests).
    w.Layout(
        PlayWorld::With(PlayWorld::kQuiet, {{2, 4, "1"}, {3, 4, "S"}, {4, 4, "1"}, {5, 4, "1"}}));
    EXPECT_EQ(w.Jewel(4, 4).getListcount(), 1);
}

TEST(CascadeCheck, ListPlusReversesTheFirstPart) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    JewelObj* a = w.JewelAt(0, 0);
    JewelObj* b = w.JewelAt(1, 0);
    JewelObj* c = w.JewelAt(2, 0);
    JewelObj* d = w.JewelAt(3, 0);
    EXPECT_EQ(Ulti::ListPlus({a, b}, {c}, d), (JewelList{b, a, d, c}));
    EXPECT_EQ(Ulti::ListPlus({a}, {}, nullptr), (JewelList{a}));
}

}  // namespace
}  // namespace velmora::test
