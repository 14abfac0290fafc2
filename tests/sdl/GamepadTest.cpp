// A game controller sends the same keys as the keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/sdl/InputRouter.h"
#include "platform/services/Overlay.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

SDL_Event Button(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// The keys down in the frame after the events.
std::vector<Key> KeysAfter(test::TestWorld& w, sdl::InputRouter& r,
                           const std::vector<SDL_Event>& events) {
    for (const auto& e : events) r.Handle(e);
    w.Step();
    std::vector<Key> down;
    for (int k = 0; k < int(Key::Count); ++k)
        if (Input::GetKeyDown(Key(k))) down.push_back(Key(k));
    return down;
}

TEST(Gamepad, ButtonsAreTheKeyboardsKeys) {
    test::TestWorld w;
    sdl::InputRouter r;
    struct Case {
        Uint8 button;
        Key key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_A, Key::Enter},
        {SDL_CONTROLLER_BUTTON_B, Key::Back},
        {SDL_CONTROLLER_BUTTON_X, Key::H},
        {SDL_CONTROLLER_BUTTON_Y, Key::Tab},
        {SDL_CONTROLLER_BUTTON_BACK, Key::Tab},
        {SDL_CONTROLLER_BUTTON_START, Key::P},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.button));
        EXPECT_EQ(KeysAfter(w, r, {Button(c.button)}), std::vector<Key>{c.key});
    }
    EXPECT_TRUE(KeysAfter(w, r, {Button(SDL_CONTROLLER_BUTTON_LEFTSTICK)}).empty());
}

TEST(Gamepad, OneLeanOfTheStickIsOneStep) {
    test::TestWorld w;
    sdl::InputRouter r;
    const Uint8 X = SDL_CONTROLLER_AXIS_LEFTX, Y = SDL_CONTROLLER_AXIS_LEFTY;
    EXPECT_EQ(KeysAfter(w, r, {Axis(X, 9000), Axis(X, 20000), Axis(X, 32767), Axis(X, 25000)}),
              std::vector<Key>{Key::Right});                 // leaning on does not repeat
    EXPECT_TRUE(KeysAfter(w, r, {Axis(X, 12000)}).empty());  // not back far enough yet
    EXPECT_TRUE(KeysAfter(w, r, {Axis(X, 3000), Axis(X, -500)}).empty());
    EXPECT_EQ(KeysAfter(w, r, {Axis(X, -30000)}), std::vector<Key>{Key::Left});
    EXPECT_EQ(KeysAfter(w, r, {Axis(Y, -30000)}), std::vector<Key>{Key::Up});  // y grows downwards
    EXPECT_EQ(KeysAfter(w, r, {Axis(Y, 0), Axis(Y, 30000)}), std::vector<Key>{Key::Down});
    EXPECT_TRUE(KeysAfter(w, r, {Axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000)}).empty());
}

// A modal card with three buttons, the middle one disabled; it records where it was tapped.
class Card : public OverlaySource {
  public:
    bool up = true;
    std::vector<int> pressed;
    void Update(float) override {}
    void AddCards(std::vector<OverlayCard>& out) const override {
        if (!up) return;
        OverlayCard c;
        c.kind = OverlayKind::RateDialog;
        c.modal = true;
        c.rect = {40, 200, 400, 300};
        c.buttons = {{1, "One", {60, 400, 100, 50}, true},
                     {2, "Two", {190, 400, 100, 50}, false},
                     {3, "Three", {320, 400, 100, 50}, true}};
        out.push_back(c);
    }
    bool OnTap(float x, float y) override {
        std::vector<OverlayCard> cards;
        AddCards(cards);
        if (cards.empty()) return false;
        if (int id = HitButton(cards[0], x, y); id >= 0) pressed.push_back(id);
        return true;
    }
};

// While a services card covers the game, the keys and the gamepad work the card's enabled
// buttons and nothing reaches the game.
TEST(Gamepad, KeysWorkACoveringServicesCard) {
    test::TestWorld w;
    OverlayLayer layer;
    Card card;
    layer.Attach(&card);
    sdl::InputRouter r(&layer);
    auto key = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    };
    EXPECT_TRUE(KeysAfter(w, r, {key(SDLK_RETURN)}).empty());  // nothing chosen yet: no press
    EXPECT_TRUE(card.pressed.empty());
    EXPECT_TRUE(KeysAfter(w, r, {key(SDLK_TAB), key(SDLK_RETURN)}).empty());
    EXPECT_EQ(card.pressed, std::vector<int>{1});
    // after a press the choice starts over; the disabled button is passed over both ways
    KeysAfter(w, r, {key(SDLK_RIGHT), key(SDLK_RIGHT), Button(SDL_CONTROLLER_BUTTON_A)});
    EXPECT_EQ(card.pressed, (std::vector<int>{1, 3}));
    KeysAfter(w, r, {key(SDLK_LEFT), key(SDLK_LEFT), key(SDLK_SPACE)});
    EXPECT_EQ(card.pressed, (std::vector<int>{1, 3, 1}));
    EXPECT_TRUE(
        KeysAfter(w, r, {key(SDLK_ESCAPE), key(SDLK_p), Button(SDL_CONTROLLER_BUTTON_B)}).empty());
    // once the card has gone the keys are the game's again
    card.up = false;
    EXPECT_EQ(KeysAfter(w, r, {key(SDLK_ESCAPE)}), std::vector<Key>{Key::Back});
    layer.Detach(&card);
}

}  // namespace
}  // namespace velmora
