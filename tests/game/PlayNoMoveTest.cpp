// A board without moves (the arcade reshuffle, the classic loss) and the hint button.
#include <gtest/gtest.h>

#include <cmath>

#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "level/TimerUpdate.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Animation.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "play/GameController.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

// No move on the board, two specials side by side that form no line, and the star.
std::string StuckBoard() {
    return PlayWorld::With(PlayWorld::kQuiet, {{0, 0, "1b"}, {1, 0, "2h"}, {6, 8, "S"}});
}

TEST(NoMoreMoves, ArcadeReshufflesKeepingSpecialsAndTheStar) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(StuckBoard());
    JewelObj* bomb = w.JewelAt(0, 0);
    JewelObj* bolt = w.JewelAt(1, 0);
    JewelObj* star = w.JewelAt(6, 8);
    JewelObj* plain = w.JewelAt(3, 4);
    w.Game().dropjewel();
    // The refill has nothing to fill; the check runs 0.7 s after the refill's arming.
    w.Advance(1.25f);
    EXPECT_FALSE(w.Clock().Nomove->activeSelf());
    w.Advance(0.1f);
    EXPECT_TRUE(w.Support().isNomove);
    EXPECT_TRUE(w.Clock().Nomove->activeSelf());
    EXPECT_TRUE(w.Game().NoSelect->activeSelf());
    EXPECT_FALSE(TimerUpdate::Instance->bIsAllowUpdateTick);  // the clock stands
    w.Advance(1.55f);
    EXPECT_TRUE(plain->PictureAnimator()->IsPlaying("Disable"));
    w.Advance(0.5f);
    // New plain jewels; the specials and the star stand where they stood.
    EXPECT_EQ(w.JewelAt(0, 0), bomb);
    EXPECT_EQ(w.JewelAt(1, 0), bolt);
    EXPECT_EQ(w.JewelAt(6, 8), star);
    EXPECT_NE(w.JewelAt(3, 4), plain);
    w.Advance(0.5f);
    EXPECT_FALSE(w.Game().NoSelect->activeSelf());
    EXPECT_FALSE(w.Clock().Nomove->activeSelf());
    EXPECT_TRUE(TimerUpdate::Instance->bIsAllowUpdateTick);
    EXPECT_FALSE(w.Spawner().m_bIsRespawning);
    EXPECT_FALSE(w.Support().isNomove);
    EXPECT_TRUE(w.Support().isNoMoreMove());
    EXPECT_FLOAT_EQ(w.Jewel(3, 4).Picture()->transform.localScale.x, 1.0f);  // grown in
}

TEST(NoMoreMoves, ASecondReshuffleWhileOneRunsDoesNothing) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(StuckBoard());
    w.Spawner().StartSequence(w.Spawner().Respawn());
    JewelObj* drawn = w.JewelAt(3, 4);
    w.Spawner().StartSequence(w.Spawner().Respawn());
    EXPECT_EQ(w.JewelAt(3, 4), drawn);
}

TEST(NoMoreMoves, ClassicModeLoses) {
    PlayWorld w;
    w.StartClassic(PlayWorld::FullMap(1));
    w.Layout(StuckBoard());
    w.Game().dropjewel();
    w.Advance(1.4f);
    EXPECT_EQ(w.Game().GameState, LOST);
    EXPECT_TRUE(w.Game().NoSelect->activeSelf());
    EXPECT_FALSE(w.Spawner().m_bIsRespawning);
}

// (3, 4) right onto (4, 4) is the only move.
std::string OneMove() {
    return PlayWorld::With(PlayWorld::kQuiet, {{4, 5, "1"}, {4, 3, "1"}, {3, 4, "1"}});
}

const Vec2 kHintButton{190, 362};

bool Hinting(JewelObj* j) {
    return j->PictureAnimator() && j->PictureAnimator()->IsPlaying("New_Suggesttion");
}

TEST(Hints, TwoPressesWithinFiveSecondsShowTheSamePairAndSpendTwo) {
    PlayWorld w;
    // With the hint switch off, so that the quiet board's own hint does not come back.
    SettingsStore::Get().SetInt(Supporter::KEY_USE_HINT, 0);
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(OneMove());
    w.Advance(4.0f);  // the periodic search has run on this board
    Supporter& sp = w.Support();
    ASSERT_EQ(sp.AvaiableObj[0].get(), w.JewelAt(3, 4));
    ASSERT_EQ(sp.AvaiableObj[1].get(), w.JewelAt(4, 4));
    w.TapCanvas(kHintButton);
    EXPECT_TRUE(Hinting(w.JewelAt(3, 4)));
    EXPECT_TRUE(Hinting(w.JewelAt(4, 4)));
    EXPECT_EQ(sp.m_iHintTime, 1);
    EXPECT_EQ(sp.textHint->text, "1");
    w.Advance(1.0f);
    w.TapCanvas(kHintButton);
    EXPECT_TRUE(Hinting(w.JewelAt(3, 4)));
    EXPECT_EQ(sp.m_iHintTime, 0);
    EXPECT_EQ(sp.textHint->text, "0");
    // The periodic search 5 s after the press stops the hint: it never stays longer.
    w.Advance(4.9f);
    EXPECT_TRUE(Hinting(w.JewelAt(3, 4)));
    w.Advance(0.2f);
    EXPECT_FALSE(Hinting(w.JewelAt(3, 4)));
    EXPECT_FLOAT_EQ(w.Jewel(3, 4).Picture()->transform.localRotation, 0.0f);
}

// The hint shows which two jewels to swap at a glance: an arrow on each points at the other,
// the way the swap goes, and the pair stays up for the quiet spell even when the periodic
// search was nearly due at the press.
TEST(Hints, ArrowsOnThePairPointTheWayTheSwapGoes) {
    struct Case {
        const char* name;
        std::string board;
        int ax, ay, bx, by;  // the hinted pair, as the search finds it
    };
    const Case cases[] = {
        {"side by side", OneMove(), 3, 4, 4, 4},
        {"one above the other",
         PlayWorld::With(PlayWorld::kQuiet, {{3, 5, "1"}, {2, 4, "1"}, {4, 4, "1"}}), 3, 5, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        SettingsStore::Get().SetInt(Supporter::KEY_USE_HINT, 0);  // only the button's hint
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(c.board);
        w.Advance(4.0f);
        Supporter& sp = w.Support();
        JewelObj& a = w.Jewel(c.ax, c.ay);
        JewelObj& b = w.Jewel(c.bx, c.by);
        ASSERT_EQ(sp.AvaiableObj[0].get(), &a);
        ASSERT_EQ(sp.AvaiableObj[1].get(), &b);
        sp.SP_DELAY = 0.05f;  // the periodic search is nearly due
        w.TapCanvas(kHintButton);
        w.Advance(1.0f);
        for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            ASSERT_EQ(from->m_arrObjArrow.size(), 1u);
            GameObject* arrow = from->m_arrObjArrow[0].get();
            ASSERT_NE(arrow, nullptr);
            EXPECT_TRUE(arrow->activeInHierarchy());
            EXPECT_TRUE(Hinting(from));
            // The arrow picture points right; turned, it points at the other jewel's cell,
            // and it stands on the side it points to.
            const Vec2 d = to->jewel.JewelPosition - from->jewel.JewelPosition;
            const float rad = arrow->transform.localRotation * 3.14159265f / 180.0f;
            EXPECT_NEAR(std::cos(rad), d.x, 1e-4f);
            EXPECT_NEAR(std::sin(rad), d.y, 1e-4f);
            EXPECT_GT(
                arrow->transform.localPosition.x * d.x + arrow->transform.localPosition.y * d.y,
                0.1f);
            ASSERT_NE(arrow->Get<Sprite>(), nullptr);
            EXPECT_GT(arrow->Get<Sprite>()->sortingOrder, from->render->sortingOrder);
        }
        // A swap elsewhere (or the next search) takes the arrows down with the wiggle.
        sp.StopSuggestionAnim();
        EXPECT_FALSE(a.m_arrObjArrow[0]->activeSelf());
        EXPECT_FALSE(b.m_arrObjArrow[0]->activeSelf());
    }
}

// On a quiet board the move search runs every 5 s: the stored pair follows the board only
// then.
TEST(Hints, TheQuietBoardIsSearchedEveryFiveSeconds) {
    PlayWorld w;
    SettingsStore::Get().SetInt(Supporter::KEY_USE_HINT, 0);
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(OneMove());
    w.Advance(4.0f);
    Supporter& sp = w.Support();
    ASSERT_EQ(sp.AvaiableObj[0].get(), w.JewelAt(3, 4));
    // A board whose only move is elsewhere, laid out without a removal: only the periodic
    // search can find it.
    const std::string other =
        PlayWorld::With(PlayWorld::kQuiet, {{1, 2, "1"}, {1, 0, "1"}, {0, 1, "1"}});
    auto framesUntilFound = [&](int ax, int ay) {
        int frames = 0;
        while (sp.AvaiableObj[0].get() != w.JewelAt(ax, ay) && frames < 900) {
            w.Step();
            ++frames;
        }
        return frames;
    };
    framesUntilFound(3, 4);
    w.Layout(other);
    w.Step();
    const int first = framesUntilFound(0, 1);
    EXPECT_LE(first, 5 * 60 + 1);
    w.Layout(OneMove());
    w.Step();
    EXPECT_NEAR(framesUntilFound(3, 4), 5 * 60 - 1, 1);
    w.Layout(other);
    w.Step();
    EXPECT_NEAR(framesUntilFound(0, 1), 5 * 60 - 1, 1);
}

TEST(Hints, NoHintsLeftSpendsNothingAndShowsNoPair) {
    PlayWorld w;
    SettingsStore::Get().SetInt(Supporter::KEY_USE_HINT, 0);  // only the button's hint
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(OneMove());
    w.Advance(4.0f);
    Supporter& sp = w.Support();
    sp.m_iHintTime = 0;
    w.TapCanvas(kHintButton);
    EXPECT_EQ(sp.m_iHintTime, 0);
    EXPECT_FALSE(Hinting(w.JewelAt(3, 4)));
    ASSERT_NE(sp.objRequestHintTable, nullptr);
    EXPECT_TRUE(sp.objRequestHintTable->activeSelf());  // the offer of more hints
}

TEST(Hints, AMoveFoundByTheMagicRuleHasNoPairAndSpendsNothing) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{0, 0, "M"}}));
    EXPECT_TRUE(w.Support().isNoMoreMove());
    w.TapCanvas(kHintButton);
    EXPECT_EQ(w.Support().m_iHintTime, 2);
}

// The pause panel's "Hints" switch: on, a quiet board shows its move by itself at the
// periodic search, for free; off, it shows nothing, and the hint button still works.
TEST(Hints, TheHintSwitchGatesTheQuietBoardsOwnHint) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(OneMove());
        if (!on) {
            w.TapCanvas({-190, 362});  // pause
            w.TapCanvas({60, -210});   // the "Hints" switch
            ASSERT_EQ(SettingsStore::Get().GetInt(Supporter::KEY_USE_HINT, -1), 0);
            w.TapCanvas({0, 140});  // resume
            ASSERT_EQ(w.Game().GameState, PLAYING);
        }
        w.Advance(5.5f);
        EXPECT_EQ(w.Support().AvaiableObj[0].get(), w.JewelAt(3, 4));
        EXPECT_EQ(Hinting(w.JewelAt(3, 4)), on);
        EXPECT_EQ(Hinting(w.JewelAt(4, 4)), on);
        EXPECT_EQ(w.Support().m_iHintTime, 2);  // the board's own hint is free
        w.TapCanvas(kHintButton);
        EXPECT_TRUE(Hinting(w.JewelAt(3, 4)));
        EXPECT_EQ(w.Support().m_iHintTime, 1);
    }
}

}  // namespace
}  // namespace velmora::test
