// Touches and the swap: the level start's blocker, the three branches of the selection,
// accepted and refused swaps, the back key.
#include <gtest/gtest.h>

#include <cmath>

#include "board/CellObj.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "level/Timer.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Ui.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "support/PlayWorld.h"

namespace velmora::test {
namespace {

// (3, 4) is a 1; moving it right onto (4, 4) makes 1 1 1 in column 4.
std::string OneMove() {
    return PlayWorld::With(PlayWorld::kQuiet, {{4, 5, "1"}, {4, 3, "1"}, {3, 4, "1"}});
}

struct Swap : testing::Test {
    PlayWorld w;
    void SetUp() override {
        w.StartArcade(PlayWorld::FullMap(1));
        w.Layout(OneMove());
    }
    GameObject* ObjAt(int x, int y) { return &w.Jewel(x, y).gameObject(); }
};

TEST(SwapStart, NoJewelCanBeSelectedDuringTheFirstSecondAndAHalf) {
    PlayWorld w;
    w.LoadArcade(PlayWorld::FullMap(1));
    w.Advance(1.3f);  // the jewels stand, the blocker lies over them
    ASSERT_NE(w.JewelAt(3, 4), nullptr);
    w.TapCell(3, 4);
    EXPECT_FALSE(w.Game().Pointer);
    w.Advance(0.3f);
    w.TapCell(3, 4);
    EXPECT_EQ(w.Game().Pointer.get(), &w.Jewel(3, 4).gameObject());
}

TEST_F(Swap, DragRightSwapsWhileTheFingerIsDown) {
    JewelObj* moved = w.JewelAt(3, 4);
    w.PressCell(3, 4);
    EXPECT_EQ(w.Game().Pointer.get(), &moved->gameObject());
    w.MoveToCell(4, 4);
    // The swap happened in this frame, before the finger is lifted.
    EXPECT_EQ(moved->jewel.JewelPosition, Vec2(4, 4));
    EXPECT_TRUE(moved->IsRemoved());
    EXPECT_FALSE(w.Game().Pointer);
    EXPECT_FALSE(w.Game().Selector->activeSelf());
    // Dragging on does nothing until a new press.
    JewelObj* next = w.JewelAt(5, 4);
    w.MoveToCell(5, 4);
    w.MoveToCell(5, 5);
    EXPECT_EQ(next->jewel.JewelPosition, Vec2(5, 4));
    EXPECT_FALSE(w.Game().Pointer);
    w.ReleaseCell(5, 5);
}

TEST_F(Swap, ADiagonalDragMovesTheSelectionAndTheHighlightFollows) {
    // (4, 5) up into (4, 6) makes 1 1 1 in row 6.
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{4, 5, "1"}, {3, 6, "1"}, {5, 6, "1"}}));
    GameObject* b = ObjAt(4, 5);
    w.PressCell(3, 4);
    w.MoveToCell(4, 5);
    EXPECT_EQ(w.Game().Pointer.get(), b);
    EXPECT_TRUE(w.Game().Selector->activeSelf());
    EXPECT_EQ(w.Game().Selector->WorldPosition().xy(), b->WorldPosition().xy());
    w.MoveToCell(4, 6);
    EXPECT_EQ(b->Get<JewelObj>()->jewel.JewelPosition, Vec2(4, 6));
    EXPECT_FALSE(w.Game().Pointer);
    w.ReleaseCell(4, 6);
}

TEST_F(Swap, TapThenTapANeighbourSwaps) {
    JewelObj* a = w.JewelAt(3, 4);
    w.TapCell(3, 4);
    EXPECT_EQ(w.Game().Pointer.get(), &a->gameObject());
    EXPECT_FALSE(w.Game().ishold);
    EXPECT_TRUE(w.Game().Selector->activeSelf());  // the highlight stays after the release
    w.TapCell(4, 4);
    EXPECT_EQ(a->jewel.JewelPosition, Vec2(4, 4));
    EXPECT_FALSE(w.Game().Pointer);
}

TEST_F(Swap, TappingTheSameJewelTwiceKeepsItSelected) {
    JewelObj* a = w.JewelAt(3, 4);
    const std::string before = w.BoardText();
    w.TapCell(3, 4);
    w.TapCell(3, 4);
    EXPECT_EQ(w.Game().Pointer.get(), &a->gameObject());
    EXPECT_EQ(w.BoardText(), before);
}

TEST_F(Swap, APressElsewhereDoesNotReplaceTheSelection) {
    JewelObj* a = w.JewelAt(3, 4);
    w.TapCell(3, 4);
    w.PressCell(0, 0);  // far away: still (3, 4)
    EXPECT_EQ(w.Game().Pointer.get(), &a->gameObject());
    w.ReleaseCell(0, 0);
}

TEST_F(Swap, RefusedSwapChangesNothingButTheMoveBack) {
    JewelObj* a = w.JewelAt(3, 4);
    JewelObj* b = w.JewelAt(3, 5);
    const std::string before = w.BoardText();
    w.DragCell(3, 4, 3, 5);
    EXPECT_EQ(w.BoardText(), before);
    EXPECT_EQ(a->jewel.JewelPosition, Vec2(3, 4));
    EXPECT_TRUE(a->PictureAnimator()->IsPlaying("MoveBack_Up"));
    EXPECT_TRUE(b->PictureAnimator()->IsPlaying("MoveBack_Down"));
    w.Advance(0.1f);
    EXPECT_GT(a->Picture()->transform.localPosition.y, 0.1f);  // visibly out...
    w.Advance(0.9f);
    EXPECT_EQ(a->Picture()->transform.localPosition, Vec3(0, 0, 0));  // ...and back
    EXPECT_EQ(w.Score(), 0);
    EXPECT_EQ(w.Effects().m_iLastCombo, 0);
    EXPECT_EQ(w.BoardText(), before);
}

TEST_F(Swap, AcceptedSwapExchangesRecordsAndGridsAtOnceAndSlidesThePictures) {
    JewelObj* a = w.JewelAt(3, 4);
    JewelObj* b = w.JewelAt(4, 4);
    const Vec3 aAt = a->gameObject().transform.localPosition;
    const Vec3 bAt = b->gameObject().transform.localPosition;
    w.DragCell(3, 4, 4, 4);
    EXPECT_EQ(b->jewel.JewelPosition, Vec2(3, 4));
    EXPECT_EQ(w.JewelAt(3, 4), b);
    EXPECT_EQ(w.Spawner().JewelGrib(3, 4).get(), &b->gameObject());
    // Two frames into the 0.2 s slide the pictures are on their way.
    EXPECT_GT(b->gameObject().transform.localPosition.x, aAt.x);
    EXPECT_LT(b->gameObject().transform.localPosition.x, bAt.x);
    w.Advance(0.2f);
    EXPECT_EQ(b->gameObject().transform.localPosition.xy(), aAt.xy());
}

TEST_F(Swap, TouchesDoNothingWhileMovingIsForbiddenAndAReleaseStillClearsHold) {
    w.Game().DisbaleMoveJewel();
    w.PressCell(3, 4);
    EXPECT_FALSE(w.Game().Pointer);
    EXPECT_FALSE(w.Game().ishold);
    w.Game().ishold = true;
    w.ReleaseCell(3, 4);
    EXPECT_FALSE(w.Game().ishold);
}

TEST_F(Swap, BackKeyPausesAndResumes) {
    Input::PushKey(Key::Back);
    w.Step();
    EXPECT_EQ(w.Game().GameState, PAUSE);
    w.TapCell(3, 4);
    EXPECT_FALSE(w.Game().Pointer);
    Input::PushKey(Key::Back);
    w.Step();
    EXPECT_EQ(w.Game().GameState, PLAYING);
}

// A lock holds its jewel and a covered jewel never joins a line: a swap into or out of a
// covered cell is refused and goes back, like one that makes no line.
TEST(SwapCovered, ASwapInvolvingACoveredCellIsRefused) {
    struct Case {
        const char* name;
        int coverX, coverY, code;  // the covered cell and its map code
        bool accepted;
    };
    const Case cases[] = {
        {"out of a lock", 3, 4, 24, false},    {"out of ice", 3, 4, 25, false},
        {"into a lock", 4, 4, 24, false},      {"into ice", 4, 4, 25, false},
        {"a cover elsewhere", 0, 0, 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<int>> rows(9, std::vector<int>(7, 1));
        rows[size_t(8 - c.coverY)][size_t(c.coverX)] = c.code;
        PlayWorld w;
        w.StartArcade(PlayWorld::MapRows(rows));
        w.Layout(OneMove());  // (3, 4) onto (4, 4) makes 1 1 1 in column 4
        w.Step();
        const std::string before = w.BoardText();
        JewelObj& moved = w.Jewel(3, 4);
        w.DragCell(3, 4, 4, 4);
        EXPECT_EQ(moved.jewel.JewelPosition, c.accepted ? Vec2(4, 4) : Vec2(3, 4));
        if (c.accepted) continue;
        EXPECT_EQ(w.BoardText(), before);
        EXPECT_EQ(w.Cell(c.coverX, c.coverY).cell.CellEffect, c.code % 10);
        w.Advance(0.4f);
        EXPECT_EQ(w.JewelsOffTheirCells(), "");
    }
}

// A selected jewel that starts to fall is no longer selected: a tap beside the cell it falls
// into selects the tapped jewel, and nothing is left drawn off its cell.
TEST(SwapMoving, ASelectionIsDroppedWhenItsJewelStartsToFall) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // The 2 at (3, 6) will fall to (3, 4); there, swapped with the 0 at (4, 4), it would make
    // 2 2 2 in row 4.
    w.Layout(PlayWorld::With(PlayWorld::kQuiet, {{6, 4, "2"}}));
    w.Step();
    JewelObj* falling = w.JewelAt(3, 6);
    ASSERT_EQ(falling->jewel.JewelType, 2);
    w.TapCell(3, 6);
    ASSERT_EQ(w.Game().Pointer.get(), &falling->gameObject());
    w.Jewel(3, 5).Destroy();
    w.Jewel(3, 4).Destroy();
    w.Game().dropjewel();
    for (int i = 0; i < 120 && !falling->isMove; ++i) w.Step();
    ASSERT_TRUE(falling->isMove);
    EXPECT_FALSE(w.Game().Pointer);
    EXPECT_FALSE(w.Game().Selector->activeSelf());
    w.TapCell(4, 4);  // while it is in mid-air
    EXPECT_EQ(falling->jewel.JewelPosition, Vec2(3, 4));
    EXPECT_EQ(w.Game().Pointer.get(), &w.Jewel(4, 4).gameObject());
    w.Settle();
    EXPECT_EQ(w.JewelsOffTheirCells(), "");
}

// A refused swap's move-back cut short by the landing bounce leaves the picture on its cell.
TEST(SwapMoving, AMoveBackCutShortLeavesThePictureOnItsCell) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    w.Layout(PlayWorld::kQuiet);
    w.Step();
    w.DragCell(3, 4, 4, 4);  // no line either way: both go out and back
    JewelObj& j = w.Jewel(3, 4);
    ASSERT_GT(std::abs(j.Picture()->transform.localPosition.x), 0.01f);  // on its way out
    j.Bounce();
    w.Advance(0.5f);
    EXPECT_EQ(w.JewelsOffTheirCells(), "");
}

// A jewel still sliding from one swap is dragged again from where it is drawn: both pictures
// end on their own cells.
TEST(SwapMoving, ASwapOfAStillSlidingJewelSendsEachToTheOthersCell) {
    PlayWorld w;
    w.StartArcade(PlayWorld::FullMap(1));
    // The 1 going up to (3, 4) makes 1 1 1 there; the 5 coming down to (3, 3), dragged on to
    // (4, 3), makes 5 5 5 in row 3 and sends the 3 from (4, 3) to (3, 3).
    w.Layout(PlayWorld::With(
        PlayWorld::kQuiet,
        {{3, 3, "1"}, {2, 4, "1"}, {4, 4, "1"}, {3, 4, "5"}, {5, 3, "5"}, {6, 3, "5"}}));
    w.Step();
    JewelObj* five = w.JewelAt(3, 4);
    JewelObj* three = w.JewelAt(4, 3);
    w.PressCell(3, 3);
    w.MoveToCell(3, 4);
    w.ReleaseCell(3, 4);
    const Vec3 drawn = five->gameObject().transform.localPosition;
    ASSERT_GT(drawn.y, 3.2f);  // on its way down
    const Vec3 origin = w.Spawner().JewelParent->WorldPosition();
    w.Press(Vec2(origin.x + drawn.x, origin.y + drawn.y));
    w.MoveToCell(4, 3);
    w.ReleaseCell(4, 3);
    EXPECT_EQ(three->jewel.JewelPosition, Vec2(3, 3));
    w.Advance(0.25f);
    EXPECT_EQ(three->gameObject().transform.localPosition.xy(), Vec2(3, 3));
    w.Settle();
    EXPECT_EQ(w.JewelsOffTheirCells(), "");
}

TEST(SwapStar, TheStarNeverMeetsASpecialAndNeedsALineWithAPlainJewel) {
    struct Case {
        const char* name;
        const char* other;  // the jewel above the star at (3, 4)
        bool accepted;
    };
    const Case cases[] = {
        {"bomb", "1b", false}, {"row lightning", "1h", false}, {"column lightning", "1v", false},
        {"magic", "M", false}, {"plain, no line", "4", false}, {"plain making a line", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        w.StartArcade(PlayWorld::FullMap(1));
        // A 1 coming down into (3, 4) meets the 1 1 on its left.
        w.Layout(PlayWorld::With(PlayWorld::kQuiet,
                                 {{3, 4, "S"}, {3, 5, c.other}, {1, 4, "1"}, {2, 4, "1"}}));
        w.Advance(0.05f);
        JewelObj* star = w.JewelAt(3, 4);
        ASSERT_EQ(star->jewel.JewelType, JewelKinds::STAR);
        star->TouchArea()->enabled = true;
        w.DragCell(3, 5, 3, 4);
        EXPECT_EQ(star->jewel.JewelPosition, c.accepted ? Vec2(3, 5) : Vec2(3, 4));
    }
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

Vec2 WidgetCentre(const char* panel, const char* button) {
    GameObject* p = Engine::Get().Find(panel);
    GameObject* b = p ? p->Find(button) : nullptr;
    UiRect* r = b ? b->Get<UiRect>() : nullptr;
    EXPECT_NE(r, nullptr) << panel << "/" << button;
    return r ? r->CanvasCenter() : Vec2{};
}

// A press on a panel's button belongs to the button: the jewel under it is not selected.
TEST(SwapPanels, APressOnAPanelButtonNeverReachesTheBoard) {
    struct Case {
        const char* name;
        const char* panel;
        const char* button;
    };
    const Case cases[] = {
        {"the tip card's Got it", "Tips", "Ok"},
        {"the revive offer's Keep playing", "ReviveMenuUI", "Revive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld w;
        PLayerInfo::m_iWinCount = std::string(c.panel) == "Tips" ? 1 : 0;
        w.LoadArcade(PlayWorld::FullMap(1));
        w.Advance(2.0f);
        if (std::string(c.panel) == "ReviveMenuUI") {
            w.Clock().GameTime = 0.001f;
            w.Step(2);
        }
        ASSERT_TRUE(Engine::Get().Find(c.panel)->activeInHierarchy());
        w.TapCanvas(WidgetCentre(c.panel, c.button));
        w.Step();
        EXPECT_FALSE(w.Game().Pointer);
        EXPECT_FALSE(w.Game().Selector->activeSelf());
        PLayerInfo::m_iWinCount = 0;
    }
}

}  // namespace
}  // namespace velmora::test
