// The world map glides after a flick the way a phone's list does: the distance after the
// finger lets go grows with the release speed and a gentle flick stays within a screen,
// however the frames of the drag were spaced.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "progress/MapContainer.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

constexpr float kScreen = 800;  // canvas units of the design screen's height

struct Flick {
    test::TestWorld w;
    MapContainer* map = nullptr;
    Flick() {
        GameObject* o = GameObject::Create("Container");
        map = &o->AddComponent<MapContainer>();
        Engine::Get().Frame(1.0f / 60);
    }
    void Frame(float dt) { Engine::Get().Frame(dt); }
    // Drags `length` canvas units up at `speed` units per second and lets go. The finger's
    // position arrives every `eventGap` seconds (a mouse reports 125 times a second); the
    // frames that read it alternate between `dtA` and `dtB` seconds, as in the window, where
    // input wakes the loop between its frames. With `rest` the finger stays still that long
    // before it lets go. Returns how far the map went on by itself afterwards.
    float Glide(float length, float speed, float dtA, float dtB, float rest = 0,
                float eventGap = 0.008f) {
        const float y = -200;
        Input::PushDown(Screen::FromCanvas({0, y}));
        Frame(1.0f / 60);
        double t = 0;
        float at = 0;
        for (int i = 0; at < length; ++i) {
            float dt = i % 2 ? dtB : dtA;
            t += dt;
            at = speed * float(std::floor(t / eventGap) * eventGap);  // the latest report
            if (at >= length && rest == 0) {
                Input::PushUp(Screen::FromCanvas({0, y + at}));  // it lifts as it moves
            } else {
                Input::PushMove(Screen::FromCanvas({0, y + at}));
            }
            Frame(dt);
        }
        if (rest > 0) {
            for (float still = 0; still < rest; still += 1.0f / 60) Frame(1.0f / 60);
            Input::PushUp(Screen::FromCanvas({0, y + at}));
            Frame(1.0f / 60);
        }
        float released = map->anchoredY;
        for (int i = 0; i < 600 && map->velocity != 0; ++i) Frame(1.0f / 60);
        EXPECT_EQ(map->velocity, 0) << "still gliding after 10 s";
        return map->anchoredY - released;
    }
};

TEST(MapFlick, DistanceGrowsWithReleaseSpeedAndAGentleFlickStaysOnScreen) {
    struct Case {
        float speed;  // canvas units per second
        float dtA, dtB;
    };
    const Case cases[] = {
        {300, 1 / 60.f, 1 / 60.f},   {600, 1 / 60.f, 1 / 60.f},  {600, 1 / 60.f, 0.002f},
        {600, 0.004f, 0.03f},        {1500, 1 / 60.f, 1 / 60.f}, {3000, 1 / 60.f, 0.003f},
        {20000, 1 / 60.f, 1 / 60.f},
    };
    float previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " units/s, frames " << c.dtA << "/" << c.dtB);
        Flick f;
        float d = f.Glide(std::max(300.0f, c.speed * 0.2f), c.speed, c.dtA, c.dtB);
        // Half a second's worth of the release speed, as a phone's list glides.
        float expected = std::min(c.speed, f.map->maxSpeed) / -std::log(f.map->decelerationRate);
        EXPECT_NEAR(d, expected, expected * 0.15f);
        if (c.speed <= 600) {
            EXPECT_LT(d, kScreen) << "a gentle flick stays within a screen";
        }
        EXPECT_LE(d, 2.6f * kScreen) << "even the fastest flick stays within a few screens";
        if (c.dtA == c.dtB) {
            EXPECT_GT(d, previous) << "faster flicks glide further";
            previous = d;
        }
    }
}

TEST(MapFlick, AFingerThatRestsBeforeLettingGoLeavesTheMapStill) {
    Flick f;
    EXPECT_EQ(f.Glide(300, 1500, 1 / 60.f, 1 / 60.f, 0.25f), 0);
}

}  // namespace
}  // namespace velmora
