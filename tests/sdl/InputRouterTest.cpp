// SDL events become the engine's finger 0 and keys, in drawable pixels.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/sdl/InputRouter.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/Overlay.h"
#include "platform/services/PlatformSettings.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

// SDL keeps motion and button events in different members of one union, so the type decides which
// one is filled; `button` is ignored for a motion. A `which` of 0 stands for a real mouse, as
// opposed to SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = 0;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = 0;
    }
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `repeat` marks the events SDL sends while a key is held down, as opposed to the first press.
SDL_Event KeyDown(SDL_Keycode sym, SDL_Scancode scan = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.repeat = repeat;
    return e;
}

// Input handed to the router shows up in Input's state once the next frame begins. The tests
// therefore go in the order Handle, Frame, then check; a check before Frame would still see the
// previous frame.
void Frame() {
    Input::BeginFrame();
}

// With a banner's strip kept at the bottom, a tap on the strip is the banner's and a tap just
// above it is the game's (the canvas's bottom, where the play screen has its energy bar).
TEST(InputRouter, TheBannerStripTakesOnlyItsOwnTaps) {
    test::TestWorld w;
    OverlayLayer overlays;
    DesktopAdNetwork ads(overlays);
    ads.CreateBanner("unit-banner", BannerSize::SmartBanner, AdPosition::Bottom, {});
    ads.LoadBanner(AdRequest{});
    // Runs the ad network just past its load time, so the banner has finished loading before it is
    // shown.
    ads.Update(PlatformSettings::Current().adLoadSeconds + 0.1f);
    ads.ShowBanner();
    sdl::InputRouter router(&overlays);
    router.SetSizes(480, 800, 480, 800);
    Screen::SetBottomStrip(overlays.BottomStrip());
    Screen::SetWindow(480, 800);
    // A point near the bottom of the canvas, turned into window pixels. The assertion below makes
    // sure it lies above the window's lowest 50 pixels, as otherwise the first tap would not test
    // the game's side of the border.
    const Vec2 bar = Screen::FromCanvas({0, -378});
    ASSERT_LT(bar.y, 750);
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, int(bar.x), int(bar.y)));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown()) << "the canvas's bottom is the game's";
    // The first press is released and given its own frame, so that it can't be mistaken for the
    // press on the strip that follows.
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, int(bar.x), int(bar.y)));
    Frame();
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 240, 790));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown()) << "the strip is the banner's";
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, 240, 790));
    // Screen's state is static and outlives this test, so the strip is removed again for the tests
    // that run after it.
    Screen::SetBottomStrip(0);
    Screen::SetWindow(480, 800);
}

TEST(InputRouter, HiDpiMouseIsScaledToDrawablePixels) {
    test::TestWorld w;
    sdl::InputRouter router;
    // Window points and drawable pixels differ by 960 / 480 = 2 both ways, so the press at (100,
    // 200) must arrive at (200, 400). Motion and release are checked as well, since each carries
    // its own position.
    router.SetSizes(480, 800, 960, 1600);  // a 2x display
    Screen::SetWindow(960, 1600);
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::mousePosition(), Vec2(200, 400));
    router.Handle(Mouse(SDL_MOUSEMOTION, 110, 210));
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(220, 420));
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 220));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), Vec2(240, 440));
}

TEST(InputRouter, ScreenToWorldIsExactUnderLetterboxAndHiDpi) {
    test::TestWorld w;
    GameObject* c = GameObject::Create("Camera");
    // The camera stands away from the origin, so a conversion that left out its position would
    // give wrong points.
    c->transform.localPosition = {1, 2, -10};
    auto& cam = c->AddComponent<Camera>();
    cam.orthographicSize = 5;
    struct Size {
        int ww, wh, dw, dh;
    };
    // In turn: a plain window, a wide one at 2x, a tall one at 1.5x (720 / 480), and an odd size
    // that divides into nothing even.
    for (Size s : {Size{480, 800, 480, 800}, Size{1000, 800, 2000, 1600},
                   Size{480, 1200, 720, 1800}, Size{601, 777, 601, 777}}) {
        sdl::InputRouter router;
        router.SetSizes(s.ww, s.wh, s.dw, s.dh);
        Screen::SetWindow(s.dw, s.dh);
        // The first point is the camera's own position; the others lie to its left and above, and
        // to its right and below.
        for (Vec2 world : {Vec2{1, 2}, Vec2{-1.5f, 6.25f}, Vec2{3.5f, -2.75f}}) {
            // Where the world point is on the drawable, then in window points (as SDL reports).
            Vec2 px = cam.WorldToScreenPoint(Vec3(world));
            // Goes back from drawable pixels to window points, which ToPixels must undo. At 1.5x,
            // a pixel x of 360 becomes 360 * 480 / 720 = 240 points and has to return as 360.
            float wx = px.x * s.ww / s.dw, wy = px.y * s.wh / s.dh;
            Vec2 back = router.ToPixels(wx, wy);
            Vec3 got = cam.ScreenToWorldPoint(back);
            EXPECT_NEAR(got.x, world.x, 1e-4) << s.ww << "x" << s.wh;
            EXPECT_NEAR(got.y, world.y, 1e-4) << s.ww << "x" << s.wh;
        }
    }
}

TEST(InputRouter, FirstFingerIsFingerZeroAndOthersAreIgnored) {
    test::TestWorld w;
    sdl::InputRouter router;
    router.SetSizes(480, 800, 480, 800);
    // On a 480 by 800 window this is (0.5 * 480, 0.25 * 800) = (240, 200). The second finger would
    // give (48, 80), so the position check tells which of the two was followed.
    router.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    router.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // a second finger
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::mousePosition(), Vec2(240, 200));
    // Lifting the ignored finger must not end the first one's hold; only the release of finger 7
    // does.
    router.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    router.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition(), Vec2(240, 400));
    router.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp());
}

TEST(InputRouter, OnlyTheLeftButtonAndRealMousePress) {
    test::TestWorld w;
    sdl::InputRouter router;
    // Both presses go in before the one check, so if either got through the test would fail.
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    SDL_Event touchMouse = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    touchMouse.button.which = SDL_TOUCH_MOUSEID;  // a mouse event SDL made up from a touch
    router.Handle(touchMouse);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown());
}

struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode scan;
    Key key;
};

TEST(InputRouter, KeysMapToTheGamesKeys) {
    const KeyCase cases[] = {
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Back},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, Key::Back},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, Key::Right},
        {SDLK_UP, SDL_SCANCODE_UP, Key::Up},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, Key::Down},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, Key::Enter},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, Key::Space},
        {SDLK_TAB, SDL_SCANCODE_TAB, Key::Tab},
        {SDLK_p, SDL_SCANCODE_P, Key::P},
        {SDLK_h, SDL_SCANCODE_H, Key::H},
    };
    for (const KeyCase& c : cases) {
        // A new world and router for each key, so that a key pressed in one case is not still down
        // in the next.
        test::TestWorld w;
        sdl::InputRouter router;
        router.Handle(KeyDown(c.sym, c.scan));
        Frame();
        // Goes through all the keys, not just the expected one, so a press that also sets off a
        // second key fails too.
        for (int k = 0; k < int(Key::Count); ++k)
            EXPECT_EQ(Input::GetKeyDown(Key(k)), Key(k) == c.key)
                << SDL_GetKeyName(c.sym) << " key " << k;
    }
}

TEST(InputRouter, HeldEscapeIsOneBackPress) {
    test::TestWorld w;
    sdl::InputRouter router;
    router.Handle(KeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    Frame();
    EXPECT_TRUE(Input::BackPressed());
    // The same key again with the repeat flag and no release in between: still the one press, so
    // no second step back.
    router.Handle(KeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true));
    Frame();
    EXPECT_FALSE(Input::BackPressed());
}

TEST(InputRouter, WindowEventsAskForWhatTheLoopMustDo) {
    sdl::InputRouter router;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(router.Handle(quit), sdl::InputRouter::Result::Quit);
    // F11 is answered with a request to the loop through the return value, like the window's own
    // events.
    EXPECT_EQ(router.Handle(KeyDown(SDLK_F11, SDL_SCANCODE_F11)),
              sdl::InputRouter::Result::ToggleFullscreen);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    EXPECT_EQ(router.Handle(exposed), sdl::InputRouter::Result::Redraw);
}

// A card over the top half of the canvas that counts the taps it gets.
class TopCard : public OverlaySource {
  public:
    int taps = 0;
    void Update(float) override {}
    void AddCards(std::vector<OverlayCard>& out) const override {
        OverlayCard c;
        c.rect = {0, 0, 480, 400};
        out.push_back(c);
    }
    // The answer decides who gets the press: true keeps it for the card, false lets it go on to
    // the game. The limit of 400 matches the bottom of the card's rect, so y = 400 is already
    // outside.
    bool OnTap(float x, float y) override {
        if (y >= 400) return false;
        (void)x;
        ++taps;
        return true;
    }
};

TEST(InputRouter, PressOnAServicesCardNeverReachesTheGame) {
    test::TestWorld w;
    OverlayLayer layer;
    TopCard card;
    layer.Attach(&card);
    sdl::InputRouter router(&layer);
    router.SetSizes(480, 800, 480, 800);
    Screen::SetWindow(480, 800);
    // The press lands on the card, but the drag and the release happen below it, over the game.
    // Where a gesture began decides its owner, so the game must see neither a hold nor a release.
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    router.Handle(Mouse(SDL_MOUSEMOTION, 100, 600));
    router.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 600));
    Frame();
    Frame();
    // The whole gesture counts as one tap; the motion and the release add none.
    EXPECT_EQ(card.taps, 1);
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetMouseButtonUp());
    // Below the card the game gets the press.
    router.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 600));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    // Still 1, as the press at y = 600 is below the card and isn't counted.
    EXPECT_EQ(card.taps, 1);
    // The layer was given the card's address, and the card, declared later, is destroyed first, so
    // it is detached before that.
    layer.Detach(&card);
}

}  // namespace
}  // namespace velmora
