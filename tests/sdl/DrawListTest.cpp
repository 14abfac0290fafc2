// What the draw list hands the backend for pivots, held buttons, scroll bars and scroll views.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "support/ParamName.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

// Adds a white picture of 10 by 10 pixels to the bank and returns the number sprites and images
// refer to it by. At 10 pixels per unit it is one unit square, which is 100 window pixels under
// the cameras set up here.
int PictureWithPivot(float px, float py) {
    Picture p;
    p.name = "test_pivot";
    p.w = p.h = 10;
    // One entry for each pixel, 10 times 10.
    p.px.assign(100, MakeRgba(255, 255, 255));
    p.pixelsPerUnit = 10;
    p.pivotX = px;
    p.pivotY = py;
    return PictureBank::Get().Add(std::move(p));
}

struct PivotCase {
    float pivotX, pivotY, rotation;
    float cx, cy;  // expected centre in window pixels
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter when a
// case fails; the suite below also builds the case names from it.
void PrintTo(const PivotCase& c, std::ostream* os) {
    *os << "pivot " << c.pivotX << "," << c.pivotY << " turned " << c.rotation;
}

class Pivots : public ::testing::TestWithParam<PivotCase> {};

// The object stands at the origin, which the camera puts at the window's centre, 240,400. The
// item's centre is therefore off by the distance from the pivot to the picture's middle. With the
// pivot at the bottom edge that is half a unit up, 50 pixels, and since window y runs downwards
// the centre is at 350.
TEST_P(Pivots, TheObjectStandsAtThePicturesPivot) {
    const PivotCase& c = GetParam();
    test::TestWorld w;
    Screen::SetWindow(480, 800);
    GameObject* cam = GameObject::Create("Camera");
    cam->transform.localPosition = {0, 0, -10};
    // The size is half the view's height: 800 pixels over 8 units gives the 100.
    cam->AddComponent<Camera>().orthographicSize = 4;  // 100 pixels per unit
    GameObject* o = GameObject::Create("S");
    o->transform.localRotation = c.rotation;
    o->AddComponent<Sprite>().picture = PictureWithPivot(c.pivotX, c.pivotY);
    DrawList list;
    BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].cx, c.cx, 0.01f);
    EXPECT_NEAR(list.items[0].cy, c.cy, 0.01f);
}

// In the last row the 90 degree turn is counter-clockwise, so the half unit that pointed up points
// left: 240 - 50 = 190, with y back at 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pivots,
    ::testing::Values(PivotCase{0.5f, 0.5f, 0, 240, 400},    // centred
                      PivotCase{0.5f, 0.0f, 0, 240, 350},    // bottom edge: drawn above
                      PivotCase{0.0f, 0.5f, 0, 290, 400},    // left edge: drawn right
                      PivotCase{0.5f, 0.0f, 90, 190, 400}),  // turned left
    [](const ::testing::TestParamInfo<PivotCase>& i) {
        // Test names must be unique within a suite. The printed words hold all three inputs, so
        // rows that differ only in rotation still get different names.
        std::ostringstream words;
        PrintTo(i.param, &words);
        return test::ParamName(words.str());
    });

// The pictures of the sprites, in the order the list draws them.
std::vector<int> Drawn() {
    DrawList list;
    BuildDrawList(list);
    std::vector<int> out;
    for (const DrawItem& d : list.items) out.push_back(d.picture);
    return out;
}

// Between two lists anything may happen to a sprite: each list shows exactly the sprites that
// are there, switched on and under active objects, in the order they came.
TEST(DrawList, FollowsSpritesThatComeGoAndChangeActivity) {
    test::TestWorld w;
    Screen::SetWindow(480, 800);
    GameObject* cam = GameObject::Create("Camera");
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<Camera>().orthographicSize = 4;
    const int a = PictureWithPivot(0.5f, 0.5f), b = PictureWithPivot(0.5f, 0.5f),
              c = PictureWithPivot(0.5f, 0.5f), d = PictureWithPivot(0.5f, 0.5f);
    GameObject* band = GameObject::Create("Band");
    GameObject* inBand = GameObject::Create("InBand", band);
    inBand->AddComponent<Sprite>().picture = a;
    GameObject* alone = GameObject::Create("Alone");
    Sprite& aloneSprite = alone->AddComponent<Sprite>();
    aloneSprite.picture = b;
    GameObject* holder = GameObject::Create("Holder");
    // Filled in by one step and used by a later one through the reference captures, so the steps
    // can't be reordered or run singly.
    Sprite* held = nullptr;
    GameObject* later = nullptr;
    // A change to the scene and the pictures expected after it. Steps add up: each starts from
    // what the one before left behind.
    struct Step {
        std::string what;
        std::function<void()> change;
        std::vector<int> drawn;
    } steps[] = {
        {"both shown", [] {}, {a, b}},
        {"the band goes off", [&] { band->SetActive(false); }, {b}},
        {"nothing changes", [] {}, {b}},
        {"a sprite comes under an inactive object",
         [&] {
             // Created while its parent is off, so it must stay out of the list now and appear,
             // after the older sprites, once the band is back.
             later = GameObject::Create("Later", band);
             later->AddComponent<Sprite>().picture = c;
         },
         {b}},
        {"the band comes back", [&] { band->SetActive(true); }, {a, b, c}},
        {"a sprite switched off", [&] { aloneSprite.enabled = false; }, {a, c}},
        {"and on again", [&] { aloneSprite.enabled = true; }, {a, b, c}},
        {"a sprite moved under an inactive parent",
         [&] {
             // Turning the band off hides a and c, and moving the last visible sprite under it
             // hides b, which leaves the list empty.
             band->SetActive(false);
             alone->SetParent(band);
         },
         {}},
        {"the parent back, a new sprite beside it",
         [&] {
             // The moved sprite returns to its old place between a and c: neither the new parent
             // nor the time spent hidden changes the order.
             band->SetActive(true);
             GameObject::Create("New")->AddComponent<Sprite>().picture = d;
         },
         {a, b, c, d}},
        {"a sprite added to an object that was there",
         [&] {
             // The holder object is older than the sprites c and d, yet its sprite is drawn last:
             // what counts is when the sprite was added, not when its object was made. Picture c
             // then appears twice, once for each sprite using it.
             held = &holder->AddComponent<Sprite>();
             held->picture = c;
         },
         {a, b, c, d, c}},
        {"that sprite destroyed",
         [&] {
             Engine::Get().Destroy(held);
             // The world is stepped after Destroy and before the list is built, so nothing is
             // claimed here about the list between the two.
             w.Step();
         },
         {a, b, c, d}},
        {"one destroyed",
         [&] {
             // Destroys the whole object this time, where the step before destroyed only a
             // component.
             Engine::Get().Destroy(later);
             w.Step();
         },
         {a, b, d}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The list is built after every change, including the steps that change nothing, so a
        // second build of the same scene must give the same result.
        s.change();
        EXPECT_EQ(Drawn(), s.drawn);
    }
}

// Builds the same scene twice, with only the pressed flag changed in between, and compares the two
// lists. Item 0 is the button's image and item 1 its label.
TEST(DrawList, HeldButtonLooksPressed) {
    test::TestWorld w;
    Screen::SetWindow(480, 800);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* b = GameObject::Create("Button", canvas);
    b->transform.localPosition = {100, 0, 0};
    auto& img = b->AddComponent<UiImage>();
    img.picture = PictureWithPivot(0.5f, 0.5f);
    img.size = {200, 80};
    auto& button = b->AddComponent<UiButton>();
    GameObject* label = GameObject::Create("Label", b);
    label->transform.localPosition = {50, 0, 0};
    auto& t = label->AddComponent<UiText>();
    t.text = "Go";
    t.fontSize = 20;

    DrawList up, down;
    BuildDrawList(up);
    button.pressed = true;
    BuildDrawList(down);
    ASSERT_EQ(up.items.size(), 2u);
    ASSERT_EQ(down.items.size(), 2u);
    EXPECT_FLOAT_EQ(down.items[0].w, up.items[0].w * button.pressedScale);
    EXPECT_FLOAT_EQ(down.items[0].color.r, button.pressedTint.r);
    EXPECT_FLOAT_EQ(down.items[0].cx, up.items[0].cx);  // shrinks about its own centre
    // The label shrinks with it, towards the button's centre.
    EXPECT_FLOAT_EQ(down.items[1].fontPx, up.items[1].fontPx * button.pressedScale);
    // The label's distance from the button's centre must shrink by the same factor as the button:
    // an offset of 50 at a scale of 0.9 would become 45. Scaling the font alone would leave the
    // label off its place.
    EXPECT_FLOAT_EQ(down.items[1].cx - down.items[0].cx,
                    (up.items[1].cx - up.items[0].cx) * button.pressedScale);
}

// The bar is centred in an 800 pixel high window and 400 high, so it runs from 200 to 600. A
// handle of 0.25 is 100 high, which leaves 300 to travel.
TEST(DrawList, ScrollBarShowsItsHandleAtItsValue) {
    test::TestWorld w;
    Screen::SetWindow(480, 800);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto& bar = GameObject::Create("Bar", canvas)->AddComponent<ScrollBar>();
    bar.size = {10, 400};
    bar.handle = 0.25f;
    for (float value : {0.0f, 0.5f, 1.0f}) {
        bar.value = value;
        DrawList list;
        BuildDrawList(list);
        ASSERT_EQ(list.items.size(), 2u);
        const DrawItem& track = list.items[0];
        const DrawItem& knob = list.items[1];
        EXPECT_EQ(track.kind, DrawItem::Kind::Rect);
        EXPECT_FLOAT_EQ(knob.h, 100);
        // The handle's centre starts half its height below the bar's top: 250 at value 0, 400 at
        // 0.5 and 550 at 1, where its lower edge meets the bar's end at 600.
        EXPECT_FLOAT_EQ(knob.cy, 200 + 50 + 300 * value) << value;  // 0 at the top
    }
}

// The view sits 100 above the canvas centre, so its middle is at 240,300 in the window. Half of
// 200 by 300 taken from that gives the clip's corner, 140,150.
TEST(DrawList, ScrollContentIsClippedToTheView) {
    test::TestWorld w;
    Screen::SetWindow(480, 800);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("View", canvas);
    view->transform.localPosition = {0, 100, 0};
    auto& scroll = view->AddComponent<ScrollRect>();
    scroll.viewSize = {200, 300};
    GameObject* content = GameObject::Create("Content", view);
    scroll.content = content;
    auto& img = GameObject::Create("Item", content)->AddComponent<UiImage>();
    img.picture = PictureWithPivot(0.5f, 0.5f);
    // Hangs directly on the canvas, beside the view, and so must come out without a clip.
    auto& outside = GameObject::Create("Outside", canvas)->AddComponent<UiImage>();
    outside.picture = img.picture;
    DrawList list;
    BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_TRUE(list.items[0].clipped);
    EXPECT_FLOAT_EQ(list.items[0].clip.x, 140);
    EXPECT_FLOAT_EQ(list.items[0].clip.y, 150);
    EXPECT_FLOAT_EQ(list.items[0].clip.w, 200);
    EXPECT_FLOAT_EQ(list.items[0].clip.h, 300);
    EXPECT_FALSE(list.items[1].clipped);
}

// On a screen of another shape than the design, a background grows to fill all of it while
// the rest keeps the design's proportions on the canvas.
TEST(DrawList, BackgroundsCoverScreensOfEveryShape) {
    struct Case {
        int w, h;
    };
    for (Case c :
         {Case{480, 800}, Case{360, 640}, Case{390, 844}, Case{412, 915}, Case{1280, 720}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::TestWorld w;
        Screen::SetWindow(c.w, c.h);
        GameObject* cam = GameObject::Create("Camera");
        cam->transform.localPosition = {0, 0, -10};
        cam->AddComponent<Camera>().orthographicSize = 4;
        const int pic = PictureWithPivot(0.5f, 0.5f);
        GameObject* backdrop = GameObject::Create("Backdrop");
        auto& s = backdrop->AddComponent<Sprite>();
        s.picture = pic;
        s.size = {4.8f, 8};  // the design view exactly
        s.coverScreen = true;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* bg = GameObject::Create("Background", canvas);
        auto& img = bg->AddComponent<UiImage>();
        img.picture = pic;
        // Unlike the sprite above, this image has no flag set: its size alone has to make it cover
        // the window.
        img.size = {480, 800};  // over the whole canvas: covers the screen without being told
        GameObject* panel = GameObject::Create("Panel", canvas);
        auto& p = panel->AddComponent<UiImage>();
        p.picture = pic;
        p.size = {400, 700};
        DrawList list;
        BuildDrawList(list);
        ASSERT_EQ(list.items.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            const DrawItem& d = list.items[size_t(i)];
            // The four checks ask that each edge reach the window's edge or pass it, with a
            // hundredth of a pixel for rounding.
            EXPECT_LE(d.cx - d.w / 2, 0.01f) << i;
            EXPECT_GE(d.cx + d.w / 2, c.w - 0.01f) << i;
            EXPECT_LE(d.cy - d.h / 2, 0.01f) << i;
            EXPECT_GE(d.cy + d.h / 2, c.h - 0.01f) << i;
            // 0.6 is 480 / 800, and 4.8 / 8 as well. At 390 by 844 the full height needs a width
            // of 506.4, so the sides overhang; at 1280 by 720 the full width sets the size and the
            // height overhangs.
            EXPECT_NEAR(d.w / d.h, 0.6f, 1e-4) << i;  // grown evenly, never stretched
        }
        const DrawItem& panelItem = list.items[2];
        // The panel keeps its share of the canvas in every window: 400 of 480 is five sixths of
        // the width, 700 of 800 seven eighths of the height.
        EXPECT_NEAR(panelItem.w, Screen::canvasW * 400 / 480, 0.01f);
        EXPECT_NEAR(panelItem.h, Screen::canvasH * 700 / 800, 0.01f);
        // A tap in the screen's corner, beside the canvas on most shapes, is the full layer's.
        const Vec2 corner = Screen::ToCanvas({1, 1});
        // The hit area must have grown along with the drawn image. Even at 480 by 800, where the
        // canvas fills the window, the panel leaves margins of 40 and 50 pixels, so the corner is
        // outside it.
        EXPECT_TRUE(img.Contains(corner));
        EXPECT_FALSE(p.Contains(corner));
    }
    // The window size is static state of Screen and would otherwise stay at 1280 by 720 for
    // whatever runs next.
    Screen::SetWindow(480, 800);
}

}  // namespace
}  // namespace velmora
