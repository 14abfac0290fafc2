/*
 * Checks the panels that lie over a level: help pages, the pause panel with its hint switch, tips,
 * praise images and the offer of hints for a video. Each test opens a LevelWorld, presses widgets
 * by their path and reads the visible objects, the stored keys and the game state, since an open
 * panel has to hold the level and give it back. The layout tests measure the buttons in canvas
 * units, so that they stay large enough, apart and off the board. The last ones check the help and
 * tip texts themselves, also against the mode they are shown in.
 */
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "art/ArtNames.h"
#include "level/GratzControl.h"
#include "level/HelpMenuManager.h"
#include "level/LevelTexts.h"
#include "level/SpriteToggle.h"
#include "level/TipsManager.h"
#include "platform/render/Picture.h"

namespace velmora::test {
namespace {

namespace n = art::names;

// Reached through the live Timer, so it needs an open level; each world has its own manager and
// the reference must not outlive it.
HelpMenuManager& Help() {
    return *Timer::timer->HelpUI->Get<HelpMenuManager>();
}

int ShownPage(const HelpMenuManager& h) {
    // The index counts only if exactly one page is visible. No page or two at once give -2, which
    // matches no expected page.
    int page = -1, shown = 0;
    for (int i = 0; i < int(h.arrImgGui.size()); ++i)
        if (h.arrImgGui[i]->activeSelf()) page = i, ++shown;
    return shown == 1 ? page : -2;
}

TEST(LevelMenus, HelpNextWrapsToTheFirstPageAndItsDot) {
    LevelWorld w(1);
    w.Open();
    // Help opens by itself two seconds into arcade levels 1 to 3, so 2.1 s is just past it.
    w.world.Advance(2.1f);
    ASSERT_TRUE(w.T().HelpUI->activeSelf());
    HelpMenuManager& h = Help();
    const int pages = int(h.arrImgGui.size());
    ASSERT_GE(pages, 3);
    EXPECT_EQ(ShownPage(h), 0);
    const int on = PictureBank::Get().Id(n::kDotOn), off = PictureBank::Get().Id(n::kDotOff);
    // One press for each page goes round once: with three pages the expected indexes are 1, 2 and
    // 0. The dot and the text must follow the picture at each stop.
    for (int press = 1; press <= pages; ++press) {
        SCOPED_TRACE(press);
        w.Press("HelpUI/Frame/Next");
        const int expect = press % pages;
        EXPECT_EQ(h.m_iCurIndex, expect);
        EXPECT_EQ(ShownPage(h), expect);
        for (int i = 0; i < pages; ++i) {
            EXPECT_EQ(h.arrImgDot[i]->picture, i == expect ? on : off);
            EXPECT_EQ(h.arrImgText[i]->activeSelf(), i == expect);
        }
    }
}

TEST(LevelMenus, ClosingHelpResumesAndKeepsThePage) {
    LevelWorld w(2);
    w.Open();
    w.world.Advance(2.1f);
    ASSERT_EQ(w.State(), PAUSE);
    EXPECT_FALSE(TimerUpdate::Instance->bIsAllowUpdateTick);
    EXPECT_FALSE(w.GC().isAllowMoveJewel);
    const float held = w.T().GameTime;
    // Help has to stop the clock as well as the moves, so a whole second may pass without changing
    // the time.
    w.world.Advance(1.0f);
    EXPECT_FLOAT_EQ(w.T().GameTime, held);

    w.Press("HelpUI/Frame/Next");
    w.Press("HelpUI/Frame/Close");
    EXPECT_FALSE(w.T().HelpUI->activeSelf());
    EXPECT_EQ(w.State(), PLAYING);
    EXPECT_TRUE(TimerUpdate::Instance->bIsAllowUpdateTick);
    EXPECT_TRUE(w.GC().isAllowMoveJewel);
    w.world.Advance(1.0f);
    EXPECT_LT(w.T().GameTime, held - 0.9f);

    // Activated directly, without a button: page 1 from before must still be there, and the
    // activation alone must pause the level again.
    w.T().HelpUI->SetActive(true);
    EXPECT_EQ(ShownPage(Help()), 1);
    EXPECT_EQ(w.State(), PAUSE);
}

TEST(LevelMenus, HelpShowsNothingNewForAPageOutOfRange) {
    LevelWorld w(1);
    w.Open();
    w.world.Advance(2.1f);
    HelpMenuManager& h = Help();
    // The two values are the nearest invalid ones on either side, -1 and the page count. Both
    // calls must leave page 0 as the only one shown, neither hiding it nor reading past the list.
    for (int bad : {-1, int(h.arrImgGui.size())}) {
        h.ShowImgGuiAt(bad);
        h.ShowDotAt(bad);
        EXPECT_EQ(ShownPage(h), 0);
    }
}

TEST(LevelMenus, HintSwitchIsStoredAsOneOrZero) {
    struct Case {
        const char* name;
        // Negative means that nothing is written, so the switch meets a missing key as on a first
        // start.
        int stored;  // -1: no key yet
        bool on;
        int afterPress;
    };
    const Case cases[] = {
        {"first start", -1, true, 0}, {"off", 0, false, 1}, {"any other value is on", 7, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(5);
        // Stored before the level opens and the panel appears, so the switch finds the value when
        // it starts.
        if (c.stored >= 0) w.Store().SetInt(SpriteToggle::KEY, c.stored);
        w.OpenReady();
        w.Press("Hud/Top/Pause");
        w.world.Step();
        SpriteToggle& t = LevelWorld::Part<SpriteToggle>("PauseUI/Frame/UseHint");
        EXPECT_EQ(t.bIsOn(), c.on);
        // The default of -1 would show a key that was never written. The switch writes its state
        // when it appears, so a missing key becomes 1 and a stored 7 is brought to 1 too.
        EXPECT_EQ(w.Store().GetInt(SpriteToggle::KEY, -1), c.on ? 1 : 0);
        EXPECT_TRUE(w.world.Logged(c.on ? "IsOn: True" : "IsOn: False"));
        const int onPic = PictureBank::Get().Id(n::kToggleOn),
                  offPic = PictureBank::Get().Id(n::kToggleOff);
        EXPECT_EQ(t.m_pImage->picture, c.on ? onPic : offPic);
        w.Press("PauseUI/Frame/UseHint");
        // The press stores at once, while the picture is only checked after another step.
        EXPECT_EQ(w.Store().GetInt(SpriteToggle::KEY, -1), c.afterPress);
        w.world.Step();
        EXPECT_EQ(t.m_pImage->picture, c.afterPress ? onPic : offPic);
        // Flipping and storing are separate: this call changes the switch alone, so the key must
        // keep the value from the press.
        t.ToggleChange();  // flips without storing
        EXPECT_EQ(w.Store().GetInt(SpriteToggle::KEY, -1), c.afterPress);
    }
}

TEST(LevelMenus, TipsOnlyAfterAWinInThisRun) {
    for (int wins : {0, 1}) {
        SCOPED_TRACE(wins);
        LevelWorld w(5);
        // Set before Open(), because the card is decided while the level starts. The counter is
        // static and outlives a level, so each case sets its own value.
        PLayerInfo::m_iWinCount = wins;
        w.Open();
        w.world.Step();
        GameObject* card = LevelWorld::At("Tips");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->activeSelf(), wins > 0);
        TipsManager& tips = *card->Get<TipsManager>();
        EXPECT_GE(tips.arrTextTips.size(), 8u);
        if (wins > 0) {
            // The card holds all tips as objects and shows one of them; counting catches both an
            // empty card and two tips on top of each other.
            int pictures = 0, texts = 0;
            for (auto* p : tips.arrImgTips) pictures += p->activeSelf() ? 1 : 0;
            for (auto* t : tips.arrTextTips) texts += t->activeSelf() ? 1 : 0;
            EXPECT_EQ(pictures, 1);
            EXPECT_EQ(texts, 1);
            // The size is the first index past the end.
            tips.ShowTips(int(tips.arrImgTips.size()));  // out of range hides the card
            EXPECT_FALSE(card->activeSelf());
        }
    }
}

TEST(LevelMenus, PraiseImagesHideWhenTheirAnimationEnds) {
    LevelWorld w(5);
    w.OpenReady();
    ASSERT_FALSE(EffectSpawner::effect->arrGratzImage.empty());
    GameObject* g = EffectSpawner::effect->arrGratzImage[0];
    g->SetActive(true);
    // The image is still up after 1.0 s and gone after 1.3 s, so it hides itself without a call
    // from the test.
    w.world.Advance(1.0f);
    EXPECT_TRUE(g->activeSelf());
    w.world.Advance(0.3f);
    EXPECT_FALSE(g->activeSelf());
}

TEST(LevelMenus, PausePanelMovesTheBannerAside) {
    LevelWorld w(5);
    w.OpenReady();
    w.Press("Hud/Top/Pause");
    w.world.Step(2);
    EXPECT_FALSE(w.ads.bannerVisible);
    // The flag has to go down too, not just the banner, or an ad that loads during the pause could
    // bring it back over the panel. Resuming raises it again.
    EXPECT_FALSE(AdmobManager::Instance->m_bIsShowBannerOnLoad);
    w.Press("PauseUI/Frame/Resume");
    w.world.Step(2);
    EXPECT_TRUE(AdmobManager::Instance->m_bIsShowBannerOnLoad);
}

// --- the hint offer ------------------------------------------------------------------------------

struct OfferPictures {
    // One flag for each picture of the offer, so that a test can check that the right one shows
    // and the others do not.
    bool content, success, skipped, failed;
};

OfferPictures Pictures(const Supporter& s) {
    return {s.ObjImgContent->activeSelf(), s.ObjImgSuccess->activeSelf(),
            s.ObjImgSkiped->activeSelf(), s.ObjImgFalse->activeSelf()};
}

TEST(LevelHintOffer, NoHintsLeftOpensTheOfferAndHoldsTheGame) {
    LevelWorld w(5);
    w.OpenReady();
    // The offer opens only when the count is used up; with hints left the same button would spend
    // one.
    w.Sp().m_iHintTime = 0;
    w.Press("Hud/Top/Hint");
    Supporter& s = w.Sp();
    ASSERT_TRUE(s.objRequestHintTable->activeSelf());
    OfferPictures p = Pictures(s);
    EXPECT_TRUE(p.content);
    EXPECT_FALSE(p.success || p.skipped || p.failed);
    EXPECT_TRUE(s.btnYes1->activeSelf() && s.btnNo1->activeSelf() && s.btnClose1->activeSelf());
    EXPECT_FALSE(s.btnOK2->activeSelf());
    EXPECT_EQ(w.State(), PAUSE);
    // Saying no must release the level and leave the count at 0, so pressing Hint again would lead
    // back here.
    w.Press("RequestHintTable/Frame/BtnNo");
    EXPECT_FALSE(s.objRequestHintTable->activeSelf());
    EXPECT_EQ(w.State(), PLAYING);
    EXPECT_EQ(s.m_iHintTime, 0);
}

TEST(LevelHintOffer, AWatchedVideoGivesTenHintsAndASkippedOneNone) {
    enum Network { Main, Second, None };
    struct Case {
        const char* name;
        Network network;
        // Matters only if the second network plays; in the other cases the value is set but not
        // used.
        VideoResult second;  // how the second network's video ends
        int hints;
        bool success;
    };
    const Case cases[] = {
        {"watched on the main network", Main, VideoResult::Finished, 10, true},
        {"watched on the second network", Second, VideoResult::Finished, 10, true},
        {"skipped on the second network", Second, VideoResult::Skipped, 0, false},
        {"no video at all", None, VideoResult::Finished, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w(5);
        // Fill serves the main network alone, and the second one is ready only if its placement is
        // listed. In the last case both are empty, and the offer must end on the failed picture
        // instead of waiting.
        w.ads.fill = c.network == Main;
        w.ads.rewardedOutcome = FakeAdNetwork::ShowOutcome::Watched;
        if (c.network == Second) w.video.readyPlacements.insert(AdmobManager::kVideoPlacement);
        w.video.nextResult = c.second;
        w.OpenReady();
        w.Sp().m_iHintTime = 0;
        // The count was changed directly, so the label is refreshed by hand; otherwise it would
        // still show the old number when no hints are won.
        w.Sp().updateHintText();
        w.Press("Hud/Top/Hint");
        w.Press("RequestHintTable/Frame/BtnYes");
        w.world.Step(5);
        Supporter& s = w.Sp();
        EXPECT_EQ(s.m_iHintTime, c.hints);
        EXPECT_EQ(LevelWorld::TextOf("Hud/Top/HintCount"), std::to_string(c.hints));
        ASSERT_TRUE(s.objRequestHintTable->activeSelf());
        OfferPictures p = Pictures(s);
        EXPECT_EQ(p.success, c.success);
        // A skipped video and a missing one both end on the failed picture.
        EXPECT_EQ(p.failed, !c.success);
        EXPECT_FALSE(p.content);
        // Once there is a result, only OK is left to press. It has to resume the level after a
        // failure just as after a success.
        EXPECT_TRUE(s.btnOK2->activeSelf());
        EXPECT_FALSE(s.btnYes1->activeSelf());
        w.Press("RequestHintTable/Frame/BtnOk");
        EXPECT_FALSE(s.objRequestHintTable->activeSelf());
        EXPECT_EQ(w.State(), PLAYING);
    }
}

// --- layout -------------------------------------------------------------------------------------

struct Rect {
    Vec2 c, s;
};

TEST(LevelLayout, EveryButtonIsThumbSizedAndOnTheCanvas) {
    // Both modes are laid out, since the level may build its canvas differently for each.
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        LevelWorld w(5, mode);
        w.Open();
        std::vector<UiButton*> buttons;
        LevelWorld::Widget("LevelCanvas").GetAllInChildren(buttons);
        // The lower bound keeps the loop from passing on an empty list if the canvas were not
        // found or not filled.
        ASSERT_GE(buttons.size(), 20u);
        for (UiButton* b : buttons) {
            SCOPED_TRACE(b->owner()->name);
            UiRect* r = b->owner()->Get<UiRect>();
            ASSERT_NE(r, nullptr);
            Vec2 c = r->CanvasCenter(), s = r->CanvasSize();
            // The smallest side allowed is 54 canvas units in each direction.
            EXPECT_GE(s.x, 54.0f);
            EXPECT_GE(s.y, 54.0f);
            // The canvas is 480 by 800 with its origin in the middle, so the edges are at 240 and
            // 400 on either side. The whole button has to fit, not only its centre.
            EXPECT_GE(c.x - s.x / 2, -240.0f);
            EXPECT_LE(c.x + s.x / 2, 240.0f);
            EXPECT_GE(c.y - s.y / 2, -400.0f);
            EXPECT_LE(c.y + s.y / 2, 400.0f);
        }
    }
}

TEST(LevelLayout, ButtonsOfOnePanelDoNotOverlap) {
    LevelWorld w(5);
    w.Open();
    // Panels are compared one at a time, since buttons of different panels may share a place when
    // they are not shown together.
    for (const char* panel :
         {"Hud", "PauseUI", "HelpUI", "RequestHintTable", "ReviveMenuUI", "WinUI", "LoseUI"}) {
        SCOPED_TRACE(panel);
        std::vector<UiButton*> buttons;
        LevelWorld::Widget(panel).GetAllInChildren(buttons);
        std::vector<Rect> rects;
        for (UiButton* b : buttons) {
            // The hint offer's OK replaces its yes and no buttons; it is never shown with them.
            if (b->owner()->name == "BtnOk") continue;
            UiRect* r = b->owner()->Get<UiRect>();
            rects.push_back({r->CanvasCenter(), r->CanvasSize()});
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect& a = rects[i];
                const Rect& b = rects[j];
                // Two rectangles are apart if, on one axis at least, their centres are no closer
                // than half the sum of their sizes. Buttons 60 wide with centres 60 apart just
                // touch and pass; at 59 they need enough distance in height.
                const bool apart = std::abs(a.c.x - b.c.x) >= (a.s.x + b.s.x) / 2 ||
                                   std::abs(a.c.y - b.c.y) >= (a.s.y + b.s.y) / 2;
                EXPECT_TRUE(apart)
                    << buttons[i]->owner()->name << " and " << buttons[j]->owner()->name;
            }
    }
}

// The revive offer's buttons sit on its card, inside the rim ("No thanks" used to hang over
// the bottom edge); only the round close button may straddle the corner.
TEST(LevelLayout, TheReviveOffersButtonsLieOnItsCard) {
    LevelWorld w(5);
    w.Open();
    GameObject* frame = LevelWorld::At("ReviveMenuUI/Frame");
    // The card picture is measured instead of the frame, because the frame may be larger than what
    // the player sees.
    UiRect* back = frame->Find("Back")->Get<UiRect>();
    const Vec2 bc = back->CanvasCenter(), bs = back->CanvasSize();
    constexpr float kRim = 14;
    for (const char* name : {"Revive", "No"}) {
        SCOPED_TRACE(name);
        UiRect* r = frame->Find(name)->Get<UiRect>();
        const Vec2 c = r->CanvasCenter(), s = r->CanvasSize();
        // The lower edge of the button must be at least the rim above the lower edge of the card;
        // y grows upwards. The next three lines do the same for the top and the sides.
        EXPECT_GE(c.y - s.y / 2, bc.y - bs.y / 2 + kRim);
        EXPECT_LE(c.y + s.y / 2, bc.y + bs.y / 2 - kRim);
        EXPECT_GE(c.x - s.x / 2, bc.x - bs.x / 2 + kRim);
        EXPECT_LE(c.x + s.x / 2, bc.x + bs.x / 2 - kRim);
    }
}

TEST(LevelLayout, TheHudLeavesTheBoardBandFreeOfTouchAreas) {
    LevelWorld w(5);
    w.Open();
    std::vector<UiRect*> rects;
    LevelWorld::Widget("Hud").GetAllInChildren(rects);
    for (UiRect* r : rects) {
        // Pictures and labels that take no touches may reach into the board, as they cannot catch
        // a swipe meant for a jewel.
        if (!r->raycastTarget) continue;
        SCOPED_TRACE(r->owner()->name);
        Vec2 c = r->CanvasCenter(), s = r->CanvasSize();
        // The band kept free runs from -298 to 282, which is 580 units high. An element must lie
        // wholly above or below it, so one that crosses either limit fails.
        const bool above = c.y - s.y / 2 >= 282.0f, below = c.y + s.y / 2 <= -298.0f;
        EXPECT_TRUE(above || below);
    }
}

TEST(LevelTexts, EnoughHelpPagesAndTipsWithWordsAndPictures) {
    EXPECT_GE(level_texts::kHelpPages.size(), 3u);
    EXPECT_GE(level_texts::kTips.size(), 8u);
    for (const auto& p : level_texts::kHelpPages) {
        EXPECT_FALSE(p.title.empty());
        EXPECT_GT(p.text.size(), 40u);
        // Only the first picture of a page is required; the others may be empty.
        EXPECT_FALSE(p.pictures[0].empty());
    }
    for (const auto& t : level_texts::kTips) {
        EXPECT_FALSE(t.picture.empty());
        EXPECT_GT(t.text.size(), 20u);
    }
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// The tip card lies over the board: while it is up the level waits, with the clock; "Got
// it" gives the level back.
TEST(LevelTips, TheCardHoldsTheLevelUntilItIsPutAway) {
    // The card is put away once at 0.5 s, while the level is still starting, and once at 3.0 s,
    // when the start would long be over. Both ways must end in a running level.
    for (bool duringStart : {true, false}) {
        SCOPED_TRACE(duringStart ? "put away during the start" : "put away later");
        LevelWorld w(5);
        PLayerInfo::m_iWinCount = 1;
        w.Open();
        w.world.Advance(duringStart ? 0.5f : 3.0f);
        ASSERT_TRUE(LevelWorld::Shown("Tips"));
        // Still the full time even after 3 s, so the card holds back the first tick and not just
        // later ones.
        EXPECT_FLOAT_EQ(w.T().GameTime, Timer::MAX_TIME);
        EXPECT_EQ(w.State(), PAUSE);
        EXPECT_FALSE(w.GC().isAllowMoveJewel);
        w.Tap("Tips/Ok");
        EXPECT_FALSE(LevelWorld::Shown("Tips"));
        // Gives a start that was cut short time to finish: 0.5 + 1.6 s is past the point where a
        // normal level begins to play.
        w.world.Advance(1.6f);
        EXPECT_EQ(w.State(), PLAYING);
        EXPECT_TRUE(w.ClockRuns());
    }
}

// Classic mode has no clock, no star and no energy bar: its card never speaks of them.
TEST(LevelTips, ClassicModeGetsNoClockTips) {
    LevelWorld w(2, 0);
    PLayerInfo::m_iWinCount = 1;
    w.Open();
    w.world.Step();
    TipsManager& tips = *LevelWorld::At("Tips")->Get<TipsManager>();
    int expected = 0;
    // Counts the tips that fit classic, so the card must hold exactly these and the test needs no
    // change when a tip is added.
    for (const auto& t : level_texts::kTips) expected += t.arcadeOnly ? 0 : 1;
    EXPECT_EQ(int(tips.arrTextTips.size()), expected);
    // Keeps at least three tips for classic, and keeps the loop below from passing on an empty
    // list.
    EXPECT_GE(expected, 3);
    for (GameObject* text : tips.arrTextTips) {
        std::vector<UiText*> lines;
        text->GetAllInChildren(lines);
        for (UiText* l : lines)
            for (const char* word : {"clock", "second", "star", "energy"})
                EXPECT_EQ(l->text.find(word), std::string::npos) << l->text;
    }
    // And the tips that are arcade-only are the ones that speak of those things.
    for (const auto& t : level_texts::kTips) {
        const std::string text(t.text);
        // Compared both ways: a tip with one of these words must be marked arcade-only, and a tip
        // marked so must contain one. The search finds parts of words, so "second" also covers
        // "seconds".
        const bool speaks =
            text.find("clock") != std::string::npos || text.find("second") != std::string::npos ||
            text.find("star") != std::string::npos || text.find("energy") != std::string::npos;
        EXPECT_EQ(t.arcadeOnly, speaks) << text;
    }
}

}  // namespace
}  // namespace velmora::test
