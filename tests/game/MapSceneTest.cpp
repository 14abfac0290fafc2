/*
 * Opens the world map without a window, works it by taps, drags, wheel and keys, and checks the
 * buttons, popup, camera, scenery and stored position. Tests that need certain progress store it
 * before opening the map, because the records are read while the scene loads.
 * CameraMovement::mcamera and DataLoader hold the live scene as static state, and most positions
 * are in world units while panels are measured in canvas units. StarPointMoveIndex carries the
 * choice of the next level from the play scene to the map. The MapLockout test opens the map on
 * damaged progress.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MapTestSupport.h"
#include "art/Art.h"
#include "platform/core/Time.h"
#include "platform/headless/Headless.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "platform/render/Picture.h"
#include "platform/render/Ui.h"
#include "platform/services/DesktopNotifications.h"
#include "play/PLayerInfo.h"
#include "progress/MapPositions.h"
#include "progress/MapScenery.h"
#include "progress/WorldText.h"

namespace velmora {
namespace {

using test::Button;
using test::ButtonPoint;
using test::CameraY;

// Resets StarPointMoveIndex before and after each test, because the static value outlives the
// scene. Any level index left there would make the next map start with a marker glide and with
// touches off.
struct MapScene : ::testing::Test {
    test::TestWorld w;
    void SetUp() override { CameraMovement::StarPointMoveIndex = -1; }
    void TearDown() override { CameraMovement::StarPointMoveIndex = -1; }
    // Tests mcamera first, so the answer is false, and not a crash, when there is no map camera.
    bool PopUpShown() const {
        return CameraMovement::mcamera && CameraMovement::mcamera->PopUp->activeSelf();
    }
    // Reads a popup text by its child index; child 5 is the level number. The popup must exist, so
    // call it with the map open.
    std::string PopUpText(int child) const {
        return CameraMovement::mcamera->PopUp->Child(child)->Get<UiText>()->text;
    }
};

TEST_F(MapScene, BuildsFiveHundredButtonsOverAHundredFramesBehindTheBar) {
    test::RegisterProgressScenes();
    w.LoadScene("MapScene");
    w.Advance(0.3f);
    UiImage* bar = DataLoader::Data->processbar;
    EXPECT_FALSE(DataLoader::enableclick);
    // At five buttons a frame, 500 take 100 frames, and the wait of 0.3 s before them about 18
    // more. The limit of 300 just keeps a stalled build from looping for ever.
    int frames = 0;
    while (!test::ButtonIfBuilt(500) && frames < 300) {
        w.Step();
        ++frames;
    }
    // The records are read 0.3 s in, the buttons appear five per frame after a further 0.3 s.
    EXPECT_TRUE(w.Logged("1"));
    EXPECT_TRUE(w.Logged("2"));
    // With the last button in place the bar stands at 0.8 and touches are still off. The map opens
    // to the player in one more stage, within the next 0.35 s.
    EXPECT_NEAR(bar->fillAmount, 0.8f, 1e-3f);
    EXPECT_FALSE(DataLoader::enableclick);
    // The bar sits two levels below the loading panel, so its grandparent is the object that is
    // hidden at the end.
    EXPECT_TRUE(bar->owner()->parent()->parent()->activeSelf());
    w.Advance(0.35f);
    EXPECT_TRUE(w.Logged("3"));
    EXPECT_TRUE(DataLoader::enableclick);
    EXPECT_FALSE(bar->owner()->parent()->parent()->activeSelf()) << "the loading panel is hidden";
    const auto& pos = MapPositions::Table();
    // Samples both ends, the middle and a level just after a round hundred. A slip by one between
    // the level number and the list index would show at each of them.
    for (int level : {1, 2, 101, 250, 499, 500}) {
        GameObject* b = Button(level);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->name, std::to_string(level));
        EXPECT_EQ(b->Child(1)->Get<WorldText>()->text, std::to_string(level));
        EXPECT_FLOAT_EQ(b->WorldPosition().x, pos[level - 1].x);
        EXPECT_FLOAT_EQ(b->WorldPosition().y, pos[level - 1].y);
        EXPECT_EQ(b->Get<Map>()->map, DataLoader::MyData[level - 1]);
    }
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(MapScene, TheLoadingPanelsBackdropIsGivenBackOnceThePanelHasGoneForGood) {
    PictureBank& bank = PictureBank::Get();
    // The bank is shared by the whole process, so the painter set here is taken out again at the
    // end of the test.
    bank.SetSource([](PictureBank& b, std::string_view name) { art::PaintPicture(b, name); });
    test::RegisterProgressScenes();
    w.LoadScene("MapScene");
    w.Advance(0.3f);
    const int backdrop = DataLoader::Data->backdrop;
    ASSERT_GE(backdrop, 0);
    EXPECT_EQ(bank.At(backdrop)->name, "bg_loading");
    GameObject* panel = DataLoader::Data->processbar->owner()->parent()->parent();
    for (int i = 0; i < 400 && !DataLoader::Data->Built(); ++i) {
        // Looked at before every frame: the picture must not be released while the panel that
        // draws it is still active, or the loading screen would lose its background.
        EXPECT_FALSE(bank.Released(backdrop) && panel->activeSelf()) << "given back while shown";
        w.Step();
    }
    ASSERT_TRUE(DataLoader::Data->Built());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(bank.Released(backdrop));
    // The next loading screen has it painted again under the same id.
    EXPECT_EQ(bank.Id("bg_loading"), backdrop);
    EXPECT_FALSE(bank.Released(backdrop));
    bank.SetSource(nullptr);
}

TEST_F(MapScene, FirstStartWritesTheDefaultsAndStartsAtLevelOne) {
    test::OpenMap(w);
    // Nothing was stored before, so opening the map has to write the default progress by itself.
    EXPECT_EQ(SettingsStore::Get().GetString("DATA"), DataLoader::datadefaut());
    // The camera rests at its lower limit of 0 although level 1 lies below it at y = -3.352; the
    // marker goes to the level, not to the camera's height.
    EXPECT_FLOAT_EQ(CameraY(), 0.0f);
    Vec3 marker = CameraMovement::mcamera->StarPoint->WorldPosition();
    EXPECT_FLOAT_EQ(marker.x, 0.95f);
    EXPECT_FLOAT_EQ(marker.y, -3.352f);
    EXPECT_TRUE(
        CameraMovement::mcamera->StarPoint->Child(0)->Get<Animator>()->IsPlaying("StarPoint"));
}

TEST_F(MapScene, StoredPositionAboveTheTopClampsTheCamera) {
    // 200 is above the highest camera position of 172.79, so the stored value has to be cut down
    // to that.
    SettingsStore::Get().SetFloat("LASTPOS", 200.0f);
    test::OpenMap(w);
    auto* cam = CameraMovement::mcamera;
    EXPECT_FLOAT_EQ(CameraY(), 172.79f);
    // Camera and container run in opposite directions: the container stands at 9047 with the
    // camera at 0 and goes down as the camera climbs. 172.79 units of climb take it to about
    // -8249, roughly 100 container units for one world unit.
    EXPECT_NEAR(cam->container->anchoredY, 9047.0f - 172.79f / cam->distance, 0.01f);
    EXPECT_NEAR(cam->container->anchoredY, -8249.0f, 1.0f);
}

TEST_F(MapScene, TapOpensThePopupWithTheLevelFormattedAsTwoDigits) {
    test::StoreProgress(5, {{1, 3}, {2, 1}});
    test::OpenMap(w);
    w.Tap(ButtonPoint(5));
    ASSERT_TRUE(PopUpShown());
    EXPECT_EQ(PopUpText(5), "05");
    EXPECT_FALSE(DataLoader::enableclick) << "the map is frozen under the popup";
    // The tap itself stores the level's position, before anything is played, and the marker moves
    // there too.
    EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat("LASTPOS"), ButtonPoint(5).y);
    EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat("LASTPOSX"), ButtonPoint(5).x);
    Vec3 marker = CameraMovement::mcamera->StarPoint->WorldPosition();
    EXPECT_FLOAT_EQ(marker.x, ButtonPoint(5).x);
    EXPECT_FLOAT_EQ(marker.z, -0.2f);

    // Entry 122 is level 123. Numbers are filled up to two digits and never cut, so this one keeps
    // all three while level 1 becomes 01.
    CameraMovement::mcamera->PopUpShow(DataLoader::MyData[122]);
    EXPECT_EQ(PopUpText(5), "123");
    CameraMovement::mcamera->PopUpShow(DataLoader::MyData[0]);
    EXPECT_EQ(PopUpText(5), "01");
    // Level 1 was stored with three stars, so children 1 and 3 both carry the star[0] picture.
    EXPECT_EQ(CameraMovement::mcamera->PopUp->Child(1)->Get<UiImage>()->picture,
              CameraMovement::mcamera->star[0]);
    EXPECT_EQ(CameraMovement::mcamera->PopUp->Child(3)->Get<UiImage>()->picture,
              CameraMovement::mcamera->star[0]);
}

// The popup's texts and pictures sit on its card, inside the card's rim: the level number
// used to straddle the card's top edge.
TEST_F(MapScene, ThePopupsContentLiesOnItsCard) {
    test::StoreProgress(5);
    test::OpenMap(w);
    w.Tap(ButtonPoint(1));
    ASSERT_TRUE(PopUpShown());
    w.Advance(0.5f);  // the popup has grown to its size
    GameObject* pop = CameraMovement::mcamera->PopUp;
    UiRect* panel = pop->Find("Panel")->Get<UiRect>();
    const Vec2 pc = panel->CanvasCenter(), ps = panel->CanvasSize();
    // Canvas units that must stay free along each edge of the card.
    constexpr float kRim = 14;
    for (const char* name : {"Level", "Star1", "Star2", "Star3", "Score", "BestCaption", "Play"}) {
        SCOPED_TRACE(name);
        UiRect* r = pop->Find(name)->Get<UiRect>();
        Vec2 c = r->CanvasCenter(), s = r->CanvasSize();
        // A text's letters reach about 0.6 of its size above and below its middle.
        if (auto* t = dynamic_cast<UiText*>(r)) s = {s.x, t->fontSize * 1.2f};
        // A widget reaches half its size to each side of its centre, so each of the four checks
        // compares one edge with the card's edge moved in by the rim.
        EXPECT_GE(c.y - s.y / 2, pc.y - ps.y / 2 + kRim);
        EXPECT_LE(c.y + s.y / 2, pc.y + ps.y / 2 - kRim);
        EXPECT_GE(c.x - s.x / 2, pc.x - ps.x / 2 + kRim);
        EXPECT_LE(c.x + s.x / 2, pc.x + ps.x / 2 - kRim);
    }
    // The number stands clear of the stars under it.
    UiText* level = pop->Find("Level")->Get<UiText>();
    UiRect* star = pop->Find("Star2")->Get<UiRect>();
    EXPECT_GE(level->CanvasCenter().y - level->fontSize * 0.6f,
              star->CanvasCenter().y + star->CanvasSize().y / 2);
}

// The first-launch toast (and every reminder's) comes below the top row of buttons: it
// never covers a button of the home screen or the map.
TEST_F(MapScene, TheToastCoversNoButtonOfHomeOrMap) {
    const OverlayRect toast = DesktopNotifications::kToastRect;
    for (const char* scene : {"HomeScene", "MapScene"}) {
        SCOPED_TRACE(scene);
        test::RegisterProgressScenes();
        w.LoadScene(scene);
        w.Step(2);
        std::vector<UiButton*> buttons;
        for (auto& root : Engine::Get().Roots())
            if (root && root->activeInHierarchy()) root->GetAllInChildren(buttons);
        // Without this the loop below could pass with no button looked at.
        ASSERT_FALSE(buttons.empty());
        for (UiButton* b : buttons) {
            // An active root can still have hidden panels under it, and their buttons can't be
            // covered by anything.
            if (!b->owner()->activeInHierarchy()) continue;
            SCOPED_TRACE(b->owner()->name);
            UiRect* r = b->owner()->Get<UiRect>();
            ASSERT_NE(r, nullptr);
            // Canvas units, centre origin and y up, to the overlay's top-left pixels.
            const Vec2 c = r->CanvasCenter(), s = r->CanvasSize();
            // The canvas is 480 x 800 with its origin in the middle. A button of 100 x 100 at (0,
            // 0) becomes left 190, right 290, top 350 and bottom 450.
            const float left = c.x - s.x / 2 + 240, right = c.x + s.x / 2 + 240;
            const float top = 400 - (c.y + s.y / 2), bottom = 400 - (c.y - s.y / 2);
            // Two rectangles are apart as soon as one lies fully to one side of the other. Edges
            // that just touch count as apart.
            const bool apart = right <= toast.x || left >= toast.x + toast.w || bottom <= toast.y ||
                               top >= toast.y + toast.h;
            EXPECT_TRUE(apart) << left << "," << top << " - " << right << "," << bottom;
        }
    }
}

TEST_F(MapScene, ADragThatStartsOnAButtonScrollsAndOpensNothing) {
    test::StoreProgress(3);
    test::OpenMap(w);
    Vec2 start = ButtonPoint(1);
    float before = CameraY();
    w.Press(start);
    // The press alone sets this flag; letting go has to clear it, as checked below, or the map
    // would go on behaving as if it were held.
    EXPECT_TRUE(CameraMovement::setstate);
    w.MoveTo(start + Vec2{0, -1.0f});
    w.MoveTo(start + Vec2{0, -2.0f});
    w.Release(start + Vec2{0, -2.0f});
    EXPECT_FALSE(PopUpShown());
    // The finger moved 2 units and the view must follow by more than 1.5, so the drag is passed on
    // nearly in full even though it began on a button.
    EXPECT_GT(CameraY(), before + 1.5f) << "dragging down moves the view up the path";
    EXPECT_FALSE(CameraMovement::movement);
    EXPECT_FALSE(CameraMovement::setstate);
    // The flick goes on after the finger has left, slowing down.
    float released = CameraY();
    w.Step(5);
    EXPECT_GT(CameraY(), released);
    // Five seconds are enough for the glide to die out. Ten more frames without any change show
    // that it has really stopped and isn't just slow.
    w.Advance(5.0f);
    float settled = CameraY();
    w.Step(10);
    EXPECT_FLOAT_EQ(CameraY(), settled);
}

TEST_F(MapScene, OnlyTheSceneryNearTheCameraIsShown) {
    test::OpenMap(w);
    auto* scenery = Engine::Get().Find("Landscape")->Get<MapScenery>();
    int bands = int(Engine::Get().Find("Landscape")->children().size());
    EXPECT_GT(bands, 20) << "the landscape runs the whole path";
    EXPECT_LE(scenery->ShownBands(), 3);
    EXPECT_TRUE(Engine::Get().Find("Band0")->activeSelf());
    // minY is the container's lowest position, which puts the camera at the top of the path.
    CameraMovement::mcamera->container->SetAnchoredY(CameraMovement::mcamera->container->minY);
    w.Step();
    EXPECT_FLOAT_EQ(CameraY(), 172.79f);
    EXPECT_FALSE(Engine::Get().Find("Band0")->activeSelf());
    EXPECT_TRUE(Engine::Get().Find("Band168")->activeSelf());
    EXPECT_LE(scenery->ShownBands(), 3);
    // Far buttons are not drawn but stay in place with their touch areas.
    EXPECT_GT(scenery->DrawnButtons(), 8);
    EXPECT_LT(scenery->DrawnButtons(), 40);
    // Switches off the picture and not the object: the button stays active, so it keeps its place
    // and its touch area.
    EXPECT_FALSE(Button(1)->Get<Map>()->render->enabled);
    EXPECT_TRUE(Button(1)->activeInHierarchy());
    EXPECT_TRUE(Button(500)->Get<Map>()->render->enabled);
}

// The buttons drawn and the level numbers shown come from the ones near the camera only; at
// every scroll they must be exactly those a walk over all 500 picks, in the same order.
TEST_F(MapScene, ButtonsAndNumbersNearTheViewAreExactlyThoseAFullWalkPicks) {
    test::OpenMap(w);
    auto* scenery = Engine::Get().Find("Landscape")->Get<MapScenery>();
    GameObject* labels = Engine::Get().Find("Labels");
    ASSERT_NE(labels, nullptr);
    auto* container = CameraMovement::mcamera->container;
    // Works out by a plain walk over all buttons and texts what should be visible, then compares
    // it with what the scenery shows. An ASSERT in here ends just this one call, not the test.
    auto check = [&] {
        Camera* cam = Camera::main();
        const float camY = cam->owner()->WorldPosition().y;
        int drawn = 0;
        for (int level = 1; level <= 500; ++level) {
            const float dy = std::fabs(Button(level)->WorldPosition().y - camY);
            // A button is drawn up to `margin` beyond the edge of the view, so that it is there
            // before it scrolls in. The numbers use a fixed 0.5 instead, so the two sets can
            // differ at the edge.
            const bool near = dy < cam->ViewHalfHeight() + scenery->margin;
            ASSERT_EQ(Button(level)->Get<Map>()->render->enabled, near)
                << "level " << level << " at camera " << camY;
            drawn += near;
        }
        EXPECT_EQ(scenery->DrawnButtons(), drawn);
        std::vector<std::string> expected;
        for (WorldText* t : WorldText::All())
            if (t->owner()->activeInHierarchy() && !t->text.empty() &&
                std::fabs(t->owner()->WorldPosition().y - camY) <= cam->ViewHalfHeight() + 0.5f)
                expected.push_back(t->text);
        std::vector<std::string> shown;
        for (const auto& c : labels->children())
            if (c->activeSelf()) shown.push_back(c->Get<UiText>()->text);
        // Compares whole lists, so the labels must also come in the order of WorldText::All and
        // not merely hold the same numbers.
        EXPECT_EQ(shown, expected) << "at camera " << camY;
        // Two empty lists would be equal as well; this makes sure there was something to compare.
        EXPECT_GT(shown.size(), 5u);
    };
    check();
    // Jumps across the whole path, then small steps that carry buttons over the edge.
    for (float to : {container->minY, 0.0f, container->minY * 0.5f, container->minY * 0.25f}) {
        container->SetAnchoredY(to);
        w.Step();
        check();
    }
    // Twenty steps up and twenty back, so buttons both enter and leave at each edge of the view.
    for (int i = 0; i < 40; ++i) {
        Input::PushWheel(i < 20 ? 1 : -1);
        w.Step();
        check();
    }
}

TEST_F(MapScene, TheWheelScrollsTheMap) {
    test::OpenMap(w);
    Input::PushWheel(3);
    w.Step();
    float up = CameraY();
    EXPECT_GT(up, 2.0f);
    Input::PushWheel(-1);
    w.Step();
    EXPECT_LT(CameraY(), up);
    // Far more than the way back down, so the scroll has to stop at the limit and not run past it.
    Input::PushWheel(-50);
    w.Step();
    EXPECT_FLOAT_EQ(CameraY(), 0.0f) << "the bottom of the path is the limit";
}

TEST_F(MapScene, LockedButtonsIgnoreTouchesAndWonOnesShowTheirBadge) {
    test::StoreProgress(4, {{1, 2}, {2, 3}});
    test::OpenMap(w);
    // Level 4 is open; level 9 (clear of the open ones) is locked.
    w.Tap(ButtonPoint(9));
    EXPECT_FALSE(PopUpShown());
    // The touch area of a locked button is off, which is why the tap finds nothing to open.
    EXPECT_FALSE(Button(9)->Get<BoxCollider2D>()->enabled);
    struct Case {
        int level, badge, picture;
    };
    // The badge equals the stars won. The picture follows the state: 2 for the won levels 1 and 2,
    // 1 for level 3, which is open but not won, and 0 for the locked level 5.
    for (Case c : {Case{1, 2, 2}, Case{2, 3, 2}, Case{3, 0, 1}, Case{5, 0, 0}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Button(c.level)->Get<Map>()->ShownBadge(), c.badge);
        EXPECT_EQ(Button(c.level)->Get<Map>()->render->picture,
                  DataLoader::Data->MapSprite[c.picture]);
    }
}

TEST_F(MapScene, HardLevelsCarryTheirMarkOnTheButtonAndInThePopup) {
    test::StoreProgress(50, {{47, 2}});
    test::OpenMap(w);
    // A button without a Hard child and one whose child is inactive both count as unmarked.
    auto marked = [](int level) {
        GameObject* mark = Button(level)->Find("Hard");
        return mark && mark->activeSelf();
    };
    // Won, open, locked: the mark shows whatever the state; ordinary levels have none.
    for (int level : {47, 72, 497}) EXPECT_TRUE(marked(level)) << level;
    for (int level : {46, 48, 50, 73, 500}) EXPECT_FALSE(marked(level)) << level;
    auto* cam = CameraMovement::mcamera;
    auto popupMarked = [cam] {
        return cam->PopUp->Find("HardLeft")->activeSelf() &&
               cam->PopUp->Find("HardRight")->activeSelf();
    };
    // Entry 46 is level 47, a hard one, and entry 47 is level 48. The popup is one object used for
    // every level, so its marks must be switched off again and not just on.
    cam->PopUpShow(DataLoader::MyData[46]);
    EXPECT_TRUE(popupMarked());
    cam->PopUpShow(DataLoader::MyData[47]);  // the same popup for an ordinary level
    EXPECT_FALSE(cam->PopUp->Find("HardLeft")->activeSelf());
    EXPECT_FALSE(cam->PopUp->Find("HardRight")->activeSelf());
}

TEST_F(MapScene, NoScrollBringsALevelButtonUnderTheHomeButton) {
    test::OpenMap(w);
    GameObject* home = Engine::Get().Find("Home");
    ASSERT_NE(home, nullptr);
    const auto* img = home->Get<UiImage>();
    // Canvas pixels to world units: the canvas is 800 high over the camera's 2 x 4 units.
    const float ppu = 800.0f / (2 * 4.0f);
    const float left = (home->transform.localPosition.x - img->size.x / 2) / ppu;
    const float right = (home->transform.localPosition.x + img->size.x / 2) / ppu;
    const float disc = 0.25f;  // a level button's drawn radius
    for (int level = 1; level <= 500; ++level) {
        const float x = MapPositions::Table()[size_t(level - 1)].x;
        // The home button stays put while level buttons pass it from top to bottom, so at some
        // scroll any height can meet it. Only x can keep them apart: each disc must lie wholly to
        // the left or right of it.
        EXPECT_TRUE(x + disc < left || x - disc > right) << "level " << level << " at x " << x;
    }
}

TEST_F(MapScene, PressLookIsUndoneOnlyByATap) {
    test::StoreProgress(2, {{1, 1}});
    test::OpenMap(w);
    Map* m = Button(1)->Get<Map>();
    w.Press(ButtonPoint(1));
    // While held, a won button changes from picture 2 to picture 4 and its first child grows from
    // 0.5 to 0.55. Letting go on the same spot puts both back.
    EXPECT_EQ(m->render->picture, DataLoader::Data->MapSprite[4]);
    EXPECT_FLOAT_EQ(Button(1)->Child(0)->transform.localScale.x, 0.55f);
    w.Release(ButtonPoint(1));
    EXPECT_EQ(m->render->picture, DataLoader::Data->MapSprite[2]);
    EXPECT_FLOAT_EQ(Button(1)->Child(0)->transform.localScale.x, 0.5f);
}

TEST_F(MapScene, ThePopupsPlayButtonStartsThatLevelAndCloseUnfreezes) {
    test::StoreProgress(3);
    test::OpenMap(w);
    w.Tap(ButtonPoint(2));
    ASSERT_TRUE(PopUpShown());
    // With the popup open the back key is used up by closing it, and the map takes touches again.
    // Without a popup the same key leaves for the home scene.
    Input::PushKey(Key::Back);
    w.Step();
    EXPECT_FALSE(PopUpShown());
    EXPECT_TRUE(DataLoader::enableclick);
    EXPECT_EQ(Engine::Get().PendingScene(), "") << "back closes the popup, it does not leave";

    w.Tap(ButtonPoint(3));
    ASSERT_TRUE(PopUpShown());
    CameraMovement::mcamera->PopUp->Find("Play")->Get<UiButton>()->Click();
    EXPECT_EQ(PLayerInfo::MODE, 1);
    // Pointers are compared: play writes stars and scores into this record, and a copy would leave
    // the list unchanged.
    EXPECT_EQ(PLayerInfo::MapPlayer, DataLoader::MyData[2]) << "the very record of the list";
    w.Step(2);
    EXPECT_EQ(Engine::Get().ActiveScene(), "PlayScene");
}

TEST_F(MapScene, BackKeyWithoutAPopupGoesHome) {
    test::OpenMap(w);
    Input::PushKey(Key::Back);
    w.Step(2);
    EXPECT_EQ(Engine::Get().ActiveScene(), "HomeScene");
}

TEST_F(MapScene, AfterNextLevelTheMarkerGlidesToItAndOpensItsPopup) {
    // Level 7 won, and the win panel's next button chose level 8.
    test::StoreProgress(8, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 2}});
    // The index counts from 0, so 7 stands for level 8.
    CameraMovement::StarPointMoveIndex = 7;
    test::OpenMap(w);
    EXPECT_FALSE(DataLoader::enableclick) << "no touches while the marker glides";
    EXPECT_FALSE(PopUpShown());
    // After 0.75 s the marker is still on its way; at 1.55 s it has arrived and the popup opens
    // without a tap. Touches are off meanwhile so that nothing else can be opened.
    w.Advance(0.75f);
    Vec3 halfway = CameraMovement::mcamera->StarPoint->WorldPosition();
    Vec2 target = ButtonPoint(8);
    EXPECT_GT(Distance(halfway.xy(), target), 0.05f);
    w.Advance(0.8f);
    ASSERT_TRUE(PopUpShown());
    EXPECT_EQ(PopUpText(5), "08");
    Vec3 marker = CameraMovement::mcamera->StarPoint->WorldPosition();
    EXPECT_NEAR(marker.x, target.x, 1e-4f);
    EXPECT_NEAR(marker.y, target.y, 1e-4f);
    EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat("LASTPOS"), target.y);
    // "LASTPOSY" is never written: the line shows its default.
    EXPECT_TRUE(w.Logged("LASTPOSY : 0"));
    char x[48];
    // Builds the expected line with %g, which drops trailing zeros; a fixed number of decimals
    // would not match the logged text.
    std::snprintf(x, sizeof x, "LASTPOSX : %g", double(target.x));
    EXPECT_TRUE(w.Logged(x));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Counts the log lines that begin with "Progress:". Searching backwards from position 0 can match
// at the very start and nowhere else, so a line with the word further in is not counted.
int ProgressLines() {
    int n = 0;
    for (const auto& l : Log::Lines()) n += l.rfind("Progress:", 0) == 0 ? 1 : 0;
    return n;
}

// A stored progress record damaged behind the game's back never leaves the player with
// nothing to play: level 1 opens and takes a tap, what can still be read is kept, and the
// repair says so in one log line.
TEST(MapLockout, LevelOneIsAlwaysOpen) {
    struct Case {
        const char* name;
        const char* data;  // nullptr: the key is gone
        int keptStars5;    // level 5's stars after the load
    };
    // Each level takes four fields, the first telling whether it is locked and the second its
    // stars. In the last row level 1 has unreadable fields, yet level 5 must still come out with
    // its three stars.
    const Case cases[] = {
        {"the record deleted", nullptr, 0},
        {"the record emptied", "", 0},
        {"garbage", "%%%not progress%%%", 0},
        {"level 1 stored as locked", "True,0,0,0,True,0,0,0,True,0,0,0,True,0,0,0,False,3,90000,1,",
         3},
        {"level 1 unreadable, level 5 still read",
         "??,x,0,0,True,0,0,0,True,0,0,0,True,0,0,0,False,3,90000,1,", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        auto& store = SettingsStore::Get();
        store.SetInt("one", 1);
        if (c.data) store.SetString("DATA", c.data);
        // Empties the log right before the map opens, so the one repair line counted below comes
        // from this load.
        Log::Clear();
        test::OpenMap(w);
        ASSERT_TRUE(DataLoader::Data && DataLoader::Data->Built());
        EXPECT_FALSE(DataLoader::MyData[0]->Locked);
        EXPECT_EQ(DataLoader::MyData[4]->Stars, c.keptStars5);
        // One line for the whole repair, however many levels were damaged.
        EXPECT_EQ(ProgressLines(), 1);
        w.Tap(ButtonPoint(1));
        EXPECT_TRUE(CameraMovement::mcamera->isPopup) << "level 1 takes a tap";
        // The list is static and outlives the scene, so it is emptied before the next case loads
        // its own.
        DataLoader::MyData.clear();
    }
}

}  // namespace
}  // namespace velmora
