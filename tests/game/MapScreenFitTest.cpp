/*
 * Checks how the map camera, its scroll range and some scaling components adapt to the shape of
 * the screen. Tests that need a given shape set it with Headless::Init before loading a scene or
 * stepping a frame, then read the resulting camera size, anchor limits or scale. The end-of-path
 * tests scroll to a limit and convert a level button's edges into pixel rows to compare them with
 * the view. The screen size is set through a static call rather than held by a test's world, so
 * several tests finish by returning to 480 by 800.
 */
#include <gtest/gtest.h>

#include "MapTestSupport.h"
#include "platform/headless/Headless.h"
#include "platform/render/Sprite.h"
#include "progress/CameraResolution.h"
#include "progress/MapContainer.h"
#include "progress/MapPositions.h"

namespace velmora {
namespace {

TEST(MapScreenFit, AikenFollowsTheTableOfScreenShapes) {
    const std::string map = "MapScene";
    for (int i = 0; i < CameraResolution::N; ++i)
        EXPECT_FLOAT_EQ(CameraResolution::aiken(CameraResolution::XMap[i], map),
                        CameraResolution::YMap[i])
            << "entry " << i;
    struct Case {
        const char* name;
        float ratio, size;
    };
    // Between two entries the size is interpolated linearly: 0.6125 lies midway, so it gives
    // (3.909 + 3.741) / 2 = 3.825. Ratios beyond either end take the end entry's size instead of
    // extrapolating.
    const Case cases[] = {
        {"9:16", 9.0f / 16.0f, 4.155f},
        {"3:4", 0.75f, 3.122f},
        {"below the first entry", 0.3f, 5.088f},
        {"above the last entry", 1.2f, 3.122f},
        {"halfway between 0.6 and 0.625", 0.6125f, (3.909f + 3.741f) / 2},
        {"480:800", 0.6f, 3.909f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CameraResolution::aiken(c.ratio, map), c.size, 1e-4f);
    }
    // A negative answer is the signal for "no table"; a real half-height is positive, so the two
    // can't be confused.
    EXPECT_LT(CameraResolution::aiken(0.6f, "HomeScene"), 0) << "no table outside the map";
}

TEST(MapScreenFit, TheMapCameraTakesItsSizeFromTheScreenAndLogsIt) {
    struct Case {
        int w, h;
        float size;
        const char* line;
    };
    // The world fills the whole screen, so the table sees the screen's own shape.
    for (Case c : {Case{480, 800, 3.909f, "fScreenRatio: 0.6 aiken(fScreenRatio): 3.909"},
                   Case{540, 960, 4.155f, "fScreenRatio: 0.5625 aiken(fScreenRatio): 4.155"},
                   Case{360, 800, 5.088f, "fScreenRatio: 0.45 aiken(fScreenRatio): 5.088"},
                   Case{900, 800, 3.122f, "fScreenRatio: 1.125 aiken(fScreenRatio): 3.122"}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::TestWorld w;
        Headless::Init(c.w, c.h);
        test::RegisterProgressScenes();
        w.LoadScene("MapScene");
        Camera* cam = Camera::main();
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f);
        EXPECT_TRUE(w.Logged(c.line));
        // The table's size is the screen's half-height in world units.
        EXPECT_NEAR(cam->ViewHalfHeight(), c.size, 1e-4f);
    }
    Headless::Init(480, 800);
}

TEST(MapScreenFit, AWindowThatChangesShapeIsFittedAgain) {
    test::TestWorld w;
    Headless::Init(480, 800);
    test::RegisterProgressScenes();
    w.LoadScene("MapScene");
    EXPECT_NEAR(Camera::main()->orthographicSize, 3.909f, 1e-4f);
    Headless::Init(540, 960);
    // The scene is not reloaded, so the new size has to come from a running frame noticing the
    // changed screen.
    w.Step();
    EXPECT_NEAR(Camera::main()->orthographicSize, 4.155f, 1e-4f);
    Headless::Init(480, 800);
}

// The top and bottom pixel rows of a level button's disc on the screen (y grows downwards).
struct Rows {
    float top, bottom;
};
Rows ButtonRows(int level) {
    GameObject* picture = test::Button(level)->Child(0);
    // Half the drawn height in world units: a sprite 1.2 high at scale 0.5 gives 0.3. Only the
    // picture's own scale is counted, so this relies on its parents being at scale 1.
    const float half = test::Need(picture->Get<Sprite>(), "the button's picture").size.y *
                       picture->transform.localScale.y / 2;
    const Vec3 at = picture->WorldPosition();
    const Camera* cam = Camera::main();
    // The upper world edge gives the smaller pixel row, because world y grows upwards and screen y
    // downwards.
    return {cam->WorldToScreenPoint({at.x, at.y + half, 0}).y,
            cam->WorldToScreenPoint({at.x, at.y - half, 0}).y};
}

// Scrolls the map as far as it goes (down when `toBottom`) and says whether the level's
// button lies wholly on the screen.
void ExpectWhollyShownAtEnd(test::TestWorld& w, bool toBottom, int level) {
    // Needs an open map, as the container is reached through the static map camera.
    MapContainer& c = *CameraMovement::mcamera->container;
    c.SetAnchoredY(toBottom ? 1e9f : -1e9f);  // the drag's own limit clamps it
    // Runs a frame after the scroll, before the button's position is read.
    w.Step();
    const Rows r = ButtonRows(level);
    EXPECT_GE(r.top, Screen::viewY) << "level " << level << " at camera y " << test::CameraY();
    EXPECT_LE(r.bottom, Screen::viewY + Screen::viewH)
        << "level " << level << " at camera y " << test::CameraY();
}

TEST(MapScreenFit, BothEndsOfThePathScrollWhollyIntoViewOnEveryScreenShape) {
    struct Case {
        int w, h;
    };
    // Adding 0.5f before the cut to int rounds to the nearest pixel: 0.5625 * 2000 + 0.5 = 1125.5
    // becomes 1125, and a product landing just under a whole number doesn't lose a pixel.
    std::vector<Case> cases;
    // Every shape the table names, 2000 pixels tall so the width lands on the ratio.
    for (float ratio : CameraResolution::XMap) cases.push_back({int(ratio * 2000 + 0.5f), 2000});
    cases.push_back({480, 800});
    cases.push_back({600, 800});  // 3:4
    cases.push_back({900, 600});  // a landscape window
    cases.push_back({360, 800});  // narrower than the table
    for (Case c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::TestWorld w;
        Headless::Init(c.w, c.h);
        test::OpenMap(w);
        // Level 1 sits at the foot of the path and the last level at its top, so these two buttons
        // are the ones a scroll limit could cut off.
        ExpectWhollyShownAtEnd(w, true, 1);
        ExpectWhollyShownAtEnd(w, false, MapPositions::COUNT);
    }
    Headless::Init(480, 800);
}

TEST(MapScreenFit, TheDesignScreenAndTallerOnesKeepTheStoredPositionsMeaning) {
    // "Lowest" refers to the part of the map on view: the anchor's largest value, maxY, shows the
    // foot of the map.
    const float lowestAnchor = CameraMovement::ANCHOR_BASE;
    for (auto [w_, h_] : {std::pair{480, 800}, std::pair{540, 960}, std::pair{360, 800}}) {
        SCOPED_TRACE(std::to_string(w_) + "x" + std::to_string(h_));
        struct Stored {
            float lastpos, cameraY;
        };
        // A stored position inside the range comes back as the camera's height, 50 as 50. Those
        // outside stop at the ends: -3.352 at 0 and 200 at 172.79.
        for (Stored s : {Stored{-3.352f, 0}, Stored{50, 50}, Stored{200, 172.79f}}) {
            test::TestWorld w;
            Headless::Init(w_, h_);
            // Must be stored before the map opens, since the opening position is taken from it.
            SettingsStore::Get().SetFloat("LASTPOS", s.lastpos);
            test::OpenMap(w);
            MapContainer& c = *CameraMovement::mcamera->container;
            EXPECT_FLOAT_EQ(c.maxY, lowestAnchor);
            EXPECT_FLOAT_EQ(c.minY,
                            CameraMovement::ANCHOR_BASE -
                                CameraMovement::MAX_LASTPOS / CameraMovement::mcamera->distance);
            EXPECT_FLOAT_EQ(test::CameraY(), s.cameraY) << "stored " << s.lastpos;
        }
    }
    Headless::Init(480, 800);
}

TEST(MapScreenFit, AShorterViewOpensOnLevelOneAndTheRangeFollowsAResize) {
    test::TestWorld w;
    // At 3:4 the half-height is 3.122 instead of 3.909, so with the camera at y 0 the view would
    // reach 0.787 units less far down.
    Headless::Init(600, 800);
    test::OpenMap(w);  // nothing stored: the first start
    Rows r = ButtonRows(1);
    EXPECT_LE(r.bottom, Screen::viewH) << "the first start shows level 1 whole";
    Headless::Init(480, 800);
    w.Step();
    EXPECT_FLOAT_EQ(test::CameraY(), 0) << "back on the design screen, back in its range";
    EXPECT_FLOAT_EQ(CameraMovement::mcamera->container->maxY, CameraMovement::ANCHOR_BASE);
    Headless::Init(900, 600);
    w.Step();
    ExpectWhollyShownAtEnd(w, true, 1);
    Headless::Init(480, 800);
}

TEST(MapScreenFit, OutsideTheMapTheCameraIsLeftAsItIs) {
    test::TestWorld w;
    Engine::Get().RegisterScene("Elsewhere", [] {
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>().orthographicSize = 6.5f;
        // Added after the size is set, so the 6.5 has to survive the component's own start.
        cam->AddComponent<CameraResolution>();
    });
    w.LoadScene("Elsewhere");
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 6.5f);
}

// The factor is the width over 0.6 of the height, and Resolution applies it only below 1: 360x800
// gives 360 / 480 = 0.75, while 600x800 gives 1.25 and leaves the panel alone.
TEST(MapScreenFit, ResolutionShrinksOnlyOnNarrowerScreens) {
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c :
         {Case{480, 800, 1}, Case{600, 800, 1}, Case{360, 800, 0.75f}, Case{450, 1000, 0.75f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::TestWorld w;
        Headless::Init(c.w, c.h);
        GameObject* panel = GameObject::Create("Panel");
        // Starting from 2 rather than 1 shows that the factor multiplies the existing scale
        // instead of replacing it.
        panel->transform.localScale = {2, 2, 1};
        auto& r = panel->AddComponent<Resolution>();
        w.Step();
        EXPECT_FLOAT_EQ(panel->transform.localScale.x, 2 * c.scale);
        EXPECT_FLOAT_EQ(panel->transform.localScale.y, 2 * c.scale);
        EXPECT_FLOAT_EQ(r.percentScale, float(c.w) / (0.6f * float(c.h)));
        // MultiResolution squeezes the width alone, narrower or not.
        auto& m = panel->AddComponent<MultiResolution>();
        float before = panel->transform.localScale.x;
        // Called directly with no frame in between, so the change in width comes from this call
        // alone. At 600x800 it goes from 2 to 2 * 1.25 = 2.5.
        m.setScale();
        EXPECT_FLOAT_EQ(panel->transform.localScale.x, before * r.percentScale);
        EXPECT_FLOAT_EQ(panel->transform.localScale.y, 2 * c.scale);
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(MapScreenFit, ScrollingTextureOffsetGrowsWithTimeAndWraps) {
    test::TestWorld w;
    GameObject* o = GameObject::Create("Water");
    GameObject* tile = GameObject::Create("Tile", o);
    auto& s = o->AddComponent<ScrollBehaviour>();
    // Offset is rate times seconds, so 1.5 s gives 0.75 and 0.375. The child tile shifts left by
    // the offset's fraction times the tile width: 0.75 * 4 = 3.
    s.uvAnimationRate = {0.5f, 0.25f};
    s.tileSize = {4, 2};
    w.Step(90);  // 1.5 s
    EXPECT_NEAR(s.uvOffset.x, 0.75f, 1e-3f);
    EXPECT_NEAR(s.uvOffset.y, 0.375f, 1e-3f);
    EXPECT_NEAR(tile->transform.localPosition.x, -3.0f, 1e-2f);
    w.Step(60);  // past a whole tile: the picture jumps back, which looks seamless
    // After 2.5 s the offset itself has run on past 1; only its fraction moves the tile, 0.25 * 4
    // = 1.
    EXPECT_NEAR(s.uvOffset.x, 1.25f, 1e-3f);
    EXPECT_NEAR(tile->transform.localPosition.x, -1.0f, 1e-2f);
}

TEST(MapScreenFit, LookAtCameraTurnsOnlyToFaceTheCameraSide) {
    test::TestWorld w;
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    GameObject* o = GameObject::Create("Bird");
    // The height of 5 is there to show that a vertical distance to the camera has no effect; only
    // the side in x decides the sign of the x scale.
    o->transform.localPosition = {2, 5, 0};
    o->AddComponent<LookAtCameraBehaviour>();
    w.Step();
    EXPECT_LT(o->transform.localScale.x, 0) << "the camera is to its left";
    EXPECT_EQ(o->transform.localScale.y, 1) << "no turn about any other axis";
    o->transform.localPosition.x = -2;
    w.Step();
    EXPECT_GT(o->transform.localScale.x, 0);
}

}  // namespace
}  // namespace velmora
