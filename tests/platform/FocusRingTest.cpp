#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/FocusRing.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Ui.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

using test::TestWorld;

// A screen of buttons whose presses are counted by name.
class FocusRingTest : public ::testing::Test {
  protected:
    TestWorld w;
    FocusRing* ring = nullptr;
    GameObject* canvas = nullptr;
    std::map<std::string, int> clicks;

    void SetUp() override {
        ring = &FocusRing::Install();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    UiButton& Button(const std::string& name, Vec2 pos, Vec2 size = {100, 50},
                     GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent ? parent : canvas);
        o->transform.localPosition = {pos.x, pos.y, 0};
        o->AddComponent<UiImage>().size = size;
        auto& b = o->AddComponent<UiButton>();
        b.onClick = [this, name] { ++clicks[name]; };
        return b;
    }

    void Key(Key k) {
        Input::PushKey(k);
        w.Step();
    }
    std::string FocusedName() const {
        auto t = ring->Focused();
        if (t.button) return t.button->owner()->name;
        if (t.collider) return t.collider->owner()->name;
        return "";
    }
};

TEST_F(FocusRingTest, TabWalksWhatAFingerCouldPressInReadingOrder) {
    Button("TopRight", {100, 200});
    Button("TopLeft", {-100, 205});  // the same row, a few units higher
    Button("Bottom", {0, -200});
    Button("Locked", {0, 0}).interactable = false;
    Button("Hidden", {0, 100}).owner()->SetActive(false);
    Button("OffCanvas", {0, 500});
    w.Step();

    EXPECT_FALSE(ring->HasFocus());
    const char* order[] = {"TopLeft", "TopRight", "Bottom", "TopLeft"};
    for (const char* name : order) {
        Key(Key::Tab);
        EXPECT_EQ(FocusedName(), name);
    }
    EXPECT_EQ(ring->Targets().size(), 3u);
}

TEST_F(FocusRingTest, ArrowsMoveToTheNearestButtonInThatDirection) {
    //   A   B   C
    //     D       E
    Button("A", {-150, 100});
    Button("B", {0, 100});
    Button("C", {150, 100});
    Button("D", {-75, -100});
    Button("E", {180, -100});
    w.Step();
    struct Case {
        const char* from;
        velmora::Key key;
        const char* to;
    };
    const Case cases[] = {
        {"A", Key::Right, "B"}, {"B", Key::Right, "C"}, {"C", Key::Right, "C"},  // nothing further
        {"B", Key::Down, "D"},  {"C", Key::Down, "E"},  {"D", Key::Up, "A"},
        {"D", Key::Right, "E"}, {"E", Key::Left, "D"},  {"A", Key::Up, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        for (const auto& t : ring->Targets())
            if (t.button->owner()->name == c.from) ring->Focus(t);
        ASSERT_EQ(FocusedName(), c.from);
        Key(c.key);
        EXPECT_EQ(FocusedName(), c.to);
    }
}

TEST_F(FocusRingTest, EnterAndSpacePressTheFocusedButtonAndNothingElse) {
    Button("Play", {0, 100});
    Button("Quit", {0, -100});
    w.Step();
    Key(Key::Enter);  // nothing focused yet: Enter alone presses nothing
    EXPECT_TRUE(clicks.empty());
    Key(Key::Tab);
    Key(Key::Enter);
    Key(Key::Down);
    Key(Key::Space);
    EXPECT_EQ(clicks["Play"], 1);
    EXPECT_EQ(clicks["Quit"], 1);
}

// A panel's cover hides the buttons under it from the keys as it does from the finger, and
// a focus under a cover that appears goes away.
TEST_F(FocusRingTest, APanelCoverHidesTheButtonsBehindIt) {
    Button("Pause", {-190, 362}, {76, 76});
    Button("Hint", {190, 362}, {76, 76});
    GameObject* panel = GameObject::Create("Panel", canvas, false);
    panel->AddComponent<UiImage>().size = {480, 800};  // the cover
    Button("Resume", {0, 50}, {200, 60}, panel);
    Button("Home", {0, -50}, {200, 60}, panel);
    w.Step();
    Key(Key::Tab);
    EXPECT_EQ(FocusedName(), "Pause");

    panel->SetActive(true);
    w.Step();
    EXPECT_FALSE(ring->HasFocus());
    std::vector<std::string> names;
    for (const auto& t : ring->Targets()) names.push_back(t.button->owner()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Resume", "Home"}));
    Key(Key::Down);  // with nothing focused an arrow starts at the first
    EXPECT_EQ(FocusedName(), "Resume");
    Key(Key::Enter);
    EXPECT_EQ(clicks["Resume"], 1);
    EXPECT_EQ(clicks["Pause"], 0);
}

// The home screen's Settings and ? buttons sit in the top corners: the ring stays whole on
// the screen instead of running off its edge.
TEST_F(FocusRingTest, TheRingAroundACornerButtonStaysOnTheScreen) {
    struct Case {
        const char* name;
        Vec2 pos, size;
    };
    const Case cases[] = {
        {"TopLeft", {-166, 366}, {132, 56}},
        {"TopRight", {210, 370}, {60, 60}},
        {"BottomEdge", {0, -380}, {200, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiButton& b = Button(c.name, c.pos, c.size);
        w.Step();
        Key(Key::Tab);
        ASSERT_EQ(FocusedName(), c.name);
        GameObject* ringRoot = ring->gameObject().Find("Ring");
        ASSERT_TRUE(ringRoot && ringRoot->activeSelf());
        for (const auto& child : ringRoot->children()) {
            auto* img = child->Get<UiImage>();
            Vec2 cc = img->CanvasCenter(), s = img->CanvasSize();
            EXPECT_GE(cc.x - s.x / 2, -240.01f) << child->name;
            EXPECT_LE(cc.x + s.x / 2, 240.01f) << child->name;
            EXPECT_GE(cc.y - s.y / 2, -400.01f) << child->name;
            EXPECT_LE(cc.y + s.y / 2, 400.01f) << child->name;
        }
        Destroy(b.owner());
        w.Step();
    }
}

TEST_F(FocusRingTest, TheRingFramesTheFocusedButtonAndATouchTakesItAway) {
    Button("Play", {40, 120}, {160, 60});
    w.Step();
    GameObject* ringRoot = ring->gameObject().Find("Ring");
    ASSERT_NE(ringRoot, nullptr);
    EXPECT_FALSE(ringRoot->activeSelf());
    Key(Key::Tab);
    ASSERT_TRUE(ringRoot->activeSelf());
    // every bar lies outside the button and within a few units of its edge
    for (const auto& child : ringRoot->children()) {
        auto* img = child->Get<UiImage>();
        Vec2 c = img->CanvasCenter(), s = img->CanvasSize();
        bool outside = c.x - s.x / 2 >= 40 + 80 || c.x + s.x / 2 <= 40 - 80 ||
                       c.y - s.y / 2 >= 120 + 30 || c.y + s.y / 2 <= 120 - 30;
        EXPECT_TRUE(outside) << child->name << " at " << c.x << "," << c.y;
        EXPECT_LT(std::fabs(c.x - 40), 80 + 20);
        EXPECT_LT(std::fabs(c.y - 120), 30 + 20);
        EXPECT_FALSE(img->raycastTarget);
    }
    w.TapCanvas({-200, -300});  // a finger somewhere else
    EXPECT_FALSE(ring->HasFocus());
    EXPECT_FALSE(ringRoot->activeSelf());
    EXPECT_TRUE(clicks.empty());
}

// The rows of a scroll view that lie out of sight can be reached too: the view scrolls to the
// focused row. Clear blockers above and below the view take the taps there, as in the game.
TEST_F(FocusRingTest, TheRingScrollsAListToTheFocusedRow) {
    GameObject* list = GameObject::Create("List", canvas);
    list->transform.localPosition = {0, -50, 0};
    GameObject* content = GameObject::Create("Content", list);
    content->AddComponent<UiRect>().raycastTarget = false;
    auto& scroll = list->AddComponent<ScrollRect>();
    scroll.content = content;
    scroll.viewSize = {300, 300};
    scroll.contentHeight = 8 * 100;
    for (int i = 0; i < 8; ++i)
        Button("Row" + std::to_string(i), {0, 100 - 100.0f * i}, {280, 90}, content);
    Button("BlockAbove", {0, 250}, {480, 300}).interactable = false;  // over the view's top edge
    Button("BlockBelow", {0, -325}, {480, 150}).interactable = false;
    w.Step();
    EXPECT_EQ(ring->Targets().size(), 8u);
    Key(Key::Tab);
    EXPECT_EQ(FocusedName(), "Row0");
    for (int i = 1; i < 8; ++i) {
        Key(Key::Down);
        ASSERT_EQ(FocusedName(), "Row" + std::to_string(i));
        // the row is inside the view now
        float y = ring->Focused().centre.y;
        EXPECT_LE(y + 45, -50 + 150 + 0.5f) << i;
        EXPECT_GE(y - 45, -50 - 150 - 0.5f) << i;
    }
    EXPECT_GT(scroll.VerticalPosition(), 0.98f);  // scrolled no further than needed
    Key(Key::Enter);
    EXPECT_EQ(clicks["Row7"], 1);
    Key(Key::Tab);  // round to the top again, and the list follows
    EXPECT_EQ(FocusedName(), "Row0");
    EXPECT_LT(scroll.VerticalPosition(), 0.02f);
}

struct TouchCounter : Behaviour {
    int down = 0, up = 0;
    void OnTouchDown() override { ++down; }
    void OnTouchUp() override { ++up; }
};

// World targets (the map's levels) are pressed by a tap through the input, as a finger would;
// while the world plays with the keys itself the arrows are left to it.
TEST_F(FocusRingTest, WorldTargetsAreTappedThroughTheInputAndTheWorldCanKeepTheArrows) {
    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>().orthographicSize = 5;
    auto make = [](const char* name, Vec2 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = {at.x, at.y, 0};
        o->AddComponent<BoxCollider2D>();
        return &o->AddComponent<TouchCounter>();
    };
    TouchCounter* level = make("Level", {0, -2});
    TouchCounter* rock = make("Rock", {0, 2});  // a touch area that is not a target
    Button("Back", {0, 300});
    FocusRing::worldTargets = [](const GameObject& o) { return o.name == "Level"; };
    bool worldKeys = true;
    FocusRing::worldTakesKeys = [&] { return worldKeys; };
    w.Step();

    Key(Key::Down);  // the world has the arrows
    EXPECT_FALSE(ring->HasFocus());
    Key(Key::Tab);
    EXPECT_EQ(FocusedName(), "Back");
    Key(Key::Tab);
    EXPECT_EQ(FocusedName(), "Level");
    Key(Key::Enter);
    w.Step(2);
    EXPECT_EQ(level->down, 1);
    EXPECT_EQ(level->up, 1);
    EXPECT_EQ(rock->down, 0);
    EXPECT_TRUE(ring->HasFocus());  // its own tap does not count as the player's finger
    Key(Key::Tab);                  // past the last target: the keys go back to the world
    EXPECT_FALSE(ring->HasFocus());

    worldKeys = false;
    Key(Key::Up);
    EXPECT_EQ(FocusedName(), "Back");
    Key(Key::Down);
    EXPECT_EQ(FocusedName(), "Level");
}

}  // namespace
}  // namespace velmora
