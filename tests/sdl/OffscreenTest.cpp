// The offscreen path: the same drawing as the window, into a picture in memory.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Ui.h"
#include "platform/sdl/ImageLibrary.h"
#include "platform/sdl/Offscreen.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/Overlay.h"
#include "platform/services/PlatformSettings.h"
#include "scenes/DemoScene.h"
#include "support/ParamName.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

std::uint32_t ReadBigEndian(const std::string& s, size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) |
           (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Whether this process has SDL_image mapped.
bool ImageLibraryMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libSDL2_image") != std::string::npos) return true;
    return false;
}

TEST(Offscreen, DemoSceneSavesAFullPngThatIsNotBlank) {
    test::TestWorld w;
    RegisterDemoScene();
    w.LoadScene("DemoScene");
    sdl::Offscreen off(480, 800);
    ASSERT_TRUE(off.ok()) << off.error();
    ASSERT_TRUE(off.LoadFonts()) << off.error();
    Engine::Get().SetRenderer(&off);
    w.Step(2);
    Engine::Get().SetRenderer(nullptr);

    // Drawing needs no SDL_image; the first picture saved opens it (a test run on its own,
    // as ctest runs them, has not opened it before).
    const bool fresh = !sdl::ImageLibrary::Loaded();
    if (fresh) {
        EXPECT_FALSE(ImageLibraryMapped());
    }
    auto path = w.DataDir() / "demo.png";
    std::string why;
    ASSERT_TRUE(off.SavePng(path.string(), &why)) << why;
    EXPECT_TRUE(sdl::ImageLibrary::Loaded());
    if (fresh) {
        EXPECT_TRUE(ImageLibraryMapped());
    }
    std::ifstream in(path, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(ReadBigEndian(png, 16), 480u);
    EXPECT_EQ(ReadBigEndian(png, 20), 800u);

    // Not blank: many colours everywhere on the screen, none of the quarters empty.
    std::set<Rgba> colours;
    int quarters[4] = {0, 0, 0, 0};
    Rgba corner = off.Pixel(0, 0);
    for (int y = 2; y < 800; y += 7)
        for (int x = 2; x < 480; x += 7) {
            Rgba p = off.Pixel(x, y);
            colours.insert(p);
            if (p != corner) ++quarters[(y >= 400) * 2 + (x >= 240)];
        }
    EXPECT_GT(colours.size(), 500u);
    for (int q : quarters) EXPECT_GT(q, 500);
}

TEST(Offscreen, SavePngReportsAPathItCannotWrite) {
    sdl::Offscreen off(16, 16);
    ASSERT_TRUE(off.ok());
    std::string why;
    EXPECT_FALSE(off.SavePng("/nonexistent-folder/x.png", &why));
    EXPECT_NE(why.find("/nonexistent-folder/x.png"), std::string::npos);
    EXPECT_FALSE(off.SavePng("", &why));
}

// A plain picture of one colour for drawing tests.
int SolidPicture(const std::string& name, Rgba colour, int w = 8, int h = 8) {
    Picture p;
    p.name = name;
    p.w = w;
    p.h = h;
    p.px.assign(size_t(w * h), colour);
    p.pixelsPerUnit = float(w);  // one world unit
    return PictureBank::Get().Add(std::move(p));
}

Camera& MakeCamera(float ortho) {
    GameObject* c = GameObject::Create("Camera");
    c->transform.localPosition = {0, 0, -10};
    auto& cam = c->AddComponent<Camera>();
    cam.orthographicSize = ortho;
    cam.background = {0, 0, 0, 1};
    return cam;
}

Sprite& MakeSprite(int picture, Vec3 at, bool masked) {
    GameObject* o = GameObject::Create("S");
    o->transform.localPosition = at;
    auto& s = o->AddComponent<Sprite>();
    s.picture = picture;
    s.mask = masked ? MaskInteraction::VisibleInsideMask : MaskInteraction::None;
    return s;
}

void MakeMask(Vec3 at) {
    GameObject* o = GameObject::Create("M");
    o->transform.localPosition = at;
    o->AddComponent<SpriteMask>();
}

constexpr Rgba kRed = MakeRgba(255, 0, 0);
constexpr Rgba kBlack = MakeRgba(0, 0, 0);

// 100 x 100 pixels showing 10 x 10 world units: a unit is 10 pixels, world (0,0) at (50,50).
struct MaskCase {
    const char* what;
    std::vector<Vec3> masks;
    Vec3 sprite;
    int redPixels;  // expected count over the whole picture
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.what;
}

class MaskClipping : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskClipping, MaskedSpriteShowsOnlyInsideTheMasks) {
    const MaskCase& c = GetParam();
    test::TestWorld w;
    int red = SolidPicture("test_red", kRed);
    MakeCamera(5);
    for (auto m : c.masks) MakeMask(m);
    // Half transparent, so a pixel drawn twice (at a seam, or under two masks) shows.
    MakeSprite(red, c.sprite, true).color = {1, 1, 1, 0.5f};
    sdl::Offscreen off(100, 100);
    off.Render();
    int count = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            Rgba p = off.Pixel(x, y);
            int r = int(p & 255);
            bool once = r >= 126 && r <= 130 && (p & 0xFFFF00) == 0;
            EXPECT_TRUE(once || p == kBlack)
                << c.what << " at " << x << "," << y << ": " << std::hex << p;
            count += once;
        }
    EXPECT_EQ(count, c.redPixels) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskClipping,
    ::testing::Values(
        MaskCase{"inside its mask", {{0, 0, 0}}, {0, 0, 0}, 100},
        MaskCase{"outside every mask", {{0, 0, 0}, {-2, 0, 0}}, {3, 3, 0}, 0},
        MaskCase{"no mask at all", {}, {0, 0, 0}, 0},
        MaskCase{"half over the mask", {{0, 0, 0}}, {0.5f, 0, 0}, 50},
        // Two neighbouring squares: the seam is drawn once, not twice and not skipped.
        MaskCase{"across two squares", {{0, 0, 0}, {1, 0, 0}}, {0.5f, 0, 0}, 100},
        MaskCase{"over overlapping masks", {{0, 0, 0}, {0.5f, 0, 0}}, {0.25f, 0, 0}, 100}),
    [](const ::testing::TestParamInfo<MaskCase>& i) { return test::ParamName(i.param.what); });

TEST(Offscreen, SpriteWithoutMaskIgnoresTheMasks) {
    test::TestWorld w;
    int red = SolidPicture("test_red", kRed);
    MakeCamera(5);
    MakeMask({-3, -3, 0});
    MakeSprite(red, {2, 2, 0}, false);
    sdl::Offscreen off(100, 100);
    off.Render();
    EXPECT_EQ(off.Pixel(70, 30), kRed);
    EXPECT_EQ(off.Pixel(50, 50), kBlack);
}

TEST(Offscreen, TheWorldFillsAWindowOfAnyShape) {
    test::TestWorld w;
    Camera& cam = MakeCamera(5);
    cam.background = {0, 0, 1, 1};
    const Rgba blue = MakeRgba(0, 0, 255);
    // Wider and taller than 480:800: no bare band on any side.
    for (auto [ww, wh] : {std::pair{200, 100}, std::pair{100, 260}}) {
        SCOPED_TRACE(std::to_string(ww) + "x" + std::to_string(wh));
        sdl::Offscreen off(ww, wh);
        off.Render();
        for (auto [x, y] : {std::pair{1, wh / 2}, std::pair{ww - 2, wh / 2}, std::pair{ww / 2, 1},
                            std::pair{ww / 2, wh - 2}, std::pair{ww / 2, wh / 2}})
            EXPECT_EQ(off.Pixel(x, y), blue) << x << "," << y;
    }
}

TEST(Offscreen, ReplacedPictureIsUploadedAgain) {
    test::TestWorld w;
    int id = SolidPicture("test_swap", kRed);
    MakeCamera(5);
    MakeSprite(id, {0, 0, 0}, false);
    sdl::Offscreen off(100, 100);
    off.Render();
    EXPECT_EQ(off.Pixel(50, 50), kRed);
    SolidPicture("test_swap", MakeRgba(0, 255, 0));
    off.Render();
    EXPECT_EQ(off.Pixel(50, 50), MakeRgba(0, 255, 0));
}

// Left half red, right half green.
int HalvesPicture() {
    Picture p;
    p.name = "test_halves";
    p.w = p.h = 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) p.px.push_back(x < 5 ? kRed : MakeRgba(0, 255, 0));
    p.pixelsPerUnit = 10;
    return PictureBank::Get().Add(std::move(p));
}

struct TurnCase {
    float rotation;
    bool flipX;
    const char* greenSide;  // where the right half ends up on screen
};

TEST(Offscreen, TurnedAndFlippedPicturesLookTheSameBeforeAndAfterTheyAreResampled) {
    const TurnCase cases[] = {{0, false, "right"},    {90, false, "top"},     {180, false, "left"},
                              {270, false, "bottom"}, {-90, false, "bottom"}, {90, true, "bottom"},
                              {0, true, "left"},      {450, false, "top"}};
    constexpr Rgba kGreen = MakeRgba(0, 255, 0);
    for (const TurnCase& c : cases) {
        test::TestWorld w;
        MakeCamera(5);
        Sprite& s = MakeSprite(HalvesPicture(), {0, 0, 0}, false);
        s.flipX = c.flipX;
        s.gameObject().transform.localRotation = c.rotation;
        sdl::Offscreen off(100, 100);
        for (int frame = 1; frame <= 6; ++frame) {
            off.Render();
            if (frame != 1 && frame != 6) continue;  // first stretched, at the end a ready copy
            std::string side = c.greenSide;
            Vec2 green = side == "top"      ? Vec2{50, 47}
                         : side == "bottom" ? Vec2{50, 53}
                         : side == "left"   ? Vec2{47, 50}
                                            : Vec2{53, 50};
            Vec2 red{100 - green.x, 100 - green.y};
            EXPECT_EQ(off.Pixel(int(green.x), int(green.y)), kGreen)
                << c.rotation << " flip " << c.flipX << " frame " << frame;
            EXPECT_EQ(off.Pixel(int(red.x), int(red.y)), kRed)
                << c.rotation << " flip " << c.flipX << " frame " << frame;
            EXPECT_EQ(off.Pixel(50, 43), kBlack) << "outside the picture";
        }
    }
}

TEST(Offscreen, PictureTurnedAtAnyAngleCoversItsTurnedShapeAndKeepsToItsMask) {
    test::TestWorld w;
    MakeCamera(5);
    int red = SolidPicture("test_red", kRed);
    MakeMask({-2, 2, 0});  // pixels 25..35 both ways
    Sprite& free = MakeSprite(red, {0, 0, 0}, false);
    free.gameObject().transform.localRotation = 45;
    Sprite& half = MakeSprite(red, {-1.4f, 2, 0}, true);  // over the mask's right edge
    half.gameObject().transform.localRotation = 30;
    Sprite& hidden = MakeSprite(red, {0, -3, 0}, true);  // outside the only mask
    hidden.gameObject().transform.localRotation = 30;
    sdl::Offscreen off(100, 100);
    off.Render();
    // A 10-pixel square turned by 45 degrees: a diamond reaching 7 pixels from its centre.
    EXPECT_EQ(off.Pixel(50, 50), kRed);
    EXPECT_EQ(off.Pixel(56, 50), kRed);
    EXPECT_EQ(off.Pixel(50, 44), kRed);
    EXPECT_EQ(off.Pixel(54, 54), kBlack);
    EXPECT_EQ(off.Pixel(45, 45), kBlack);
    for (int y = 72; y < 90; ++y)
        for (int x = 35; x < 65; ++x) EXPECT_EQ(off.Pixel(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(off.Pixel(33, 30), kRed);
    for (int y = 26; y < 34; ++y)
        for (int x = 35; x < 43; ++x) EXPECT_EQ(off.Pixel(x, y), kBlack) << x << "," << y;
}

// A picture with some texture to it, so a wrong copy shows.
int Stripes(const std::string& name, int w, int h) {
    Picture p;
    p.name = name;
    p.w = w;
    p.h = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.px.push_back(MakeRgba(std::uint8_t(x * 7), std::uint8_t(y * 5),
                                    std::uint8_t((x + y) * 3), std::uint8_t(128 + (x % 2) * 127)));
    p.pixelsPerUnit = 10;
    return PictureBank::Get().Add(std::move(p));
}

int MostApart(const sdl::Offscreen& a, const sdl::Offscreen& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int k = 0; k < 24; k += 8)
                most = std::max(most, std::abs(int((a.Pixel(x, y) >> k) & 255) -
                                               int((b.Pixel(x, y) >> k) & 255)));
    return most;
}

// Equal but for rounding: a tinted picture may be blended by SDL in one and by the painter's
// own blender in the other, which round differently by one step at most.
bool SamePixels(const sdl::Offscreen& a, const sdl::Offscreen& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Rgba p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (int k = 0; k < 24; k += 8)
                if (std::abs(int((p >> k) & 255) - int((q >> k) & 255)) > 1) return false;
        }
    return true;
}

// Six still sprites and one that moves over them, drawn frame after frame into the same
// picture; every frame must equal a fresh picture of the same scene.
struct RedrawCase {
    const char* what;
    float moverSize;   // world units; a big mover changes most of the screen
    bool onlyChanges;  // expect only the changed region to be drawn again
};

class KeptFrames : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(KeptFrames, DrawWhatAFreshFrameDraws) {
    const RedrawCase& c = GetParam();
    test::TestWorld w;
    MakeCamera(5);
    int stripes = Stripes("test_stripes", 10, 10);
    std::vector<Sprite*> still;
    for (int i = 0; i < 6; ++i) {
        Sprite& s = MakeSprite(stripes, {-2.0f + i * 0.8f, 1.5f, 0}, false);
        still.push_back(&s);
    }
    int side = int(c.moverSize * 10);  // drawn at its own size, so no resampled copy differs
    Sprite& mover = MakeSprite(Stripes("test_mover", side, side), {0, -2, 0}, false);
    mover.sortingOrder = 5;
    sdl::Offscreen kept(100, 100);
    const long view = 100 * 100;  // the world fills the whole picture
    for (int frame = 0; frame < 12; ++frame) {
        mover.gameObject().transform.localPosition.x = -2.0f + frame * 0.3f;
        mover.gameObject().transform.localRotation = frame == 9 ? 30.0f : 0.0f;
        if (frame == 7) still[2]->color = {1, 0.5f, 0.5f, 1};  // a still sprite changes once
        kept.Render();
        sdl::Offscreen fresh(100, 100);
        fresh.Render();
        EXPECT_TRUE(SamePixels(kept, fresh)) << c.what << ", frame " << frame;
        EXPECT_EQ(fresh.RedrawnPixels(), view);
        if (frame == 0) continue;
        if (c.onlyChanges) {
            EXPECT_LT(kept.RedrawnPixels(), view / 2) << c.what << ", frame " << frame;
        } else {
            // Most of the screen changed: drawn whole, the still sprites copied in once they
            // have held for three frames; after the third of them changed, the two before it.
            EXPECT_EQ(kept.RedrawnPixels(), view);
            if (frame >= 2) {
                EXPECT_EQ(kept.CachedItems(), frame < 7 ? 6u : 2u) << c.what << ", frame " << frame;
            }
        }
    }
}

void PrintTo(const RedrawCase& c, std::ostream* os) {
    *os << c.what;
}

// Kept as long as the painter holds it, or given back as soon as no cover shows: either way
// every frame, and the second flash after the first, equals a fresh picture.
TEST(Offscreen, FadingCoverOverTheWholeScreenDrawsWhatAFreshFrameDraws) {
    for (bool giveBack : {false, true}) {
        SCOPED_TRACE(giveBack ? "the under-picture given back" : "the under-picture kept");
        test::TestWorld w;
        MakeCamera(5);
        int stripes = Stripes("test_stripes", 10, 10);
        for (int i = 0; i < 6; ++i) MakeSprite(stripes, {-2.0f + i * 0.8f, 1.5f, 0}, false);
        Sprite& mover = MakeSprite(Stripes("test_mover", 10, 10), {0, -2, 0}, false);
        mover.sortingOrder = 5;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto& cover = GameObject::Create("Cover", canvas)->AddComponent<UiImage>();
        cover.picture =
            Stripes("test_cover", 60, 100);  // see-through stripes over everything, pixel for pixel
        cover.size = {480, 800};
        // A picture of the design's shape, so the cover over the whole screen is the canvas.
        sdl::Offscreen kept(60, 100);
        if (giveBack) kept.HoldUnderFor(0);
        const size_t onePicture = 60 * 100 * 4;
        for (int frame = 0; frame < 15; ++frame) {
            const bool flash = frame < 8 || frame >= 11;  // the flash ends, and a second comes
            cover.gameObject().SetActive(flash);
            cover.color.a = 0.2f + 0.05f * float(frame % 11);
            if (frame % 3 == 0) mover.gameObject().transform.localPosition.x = -2.0f + frame * 0.3f;
            kept.Render();
            sdl::Offscreen fresh(60, 100);
            fresh.Render();
            EXPECT_TRUE(SamePixels(kept, fresh))
                << "frame " << frame << " differs by " << MostApart(kept, fresh);
            EXPECT_EQ(kept.Covers(), flash ? 1u : 0u) << "frame " << frame;
            // The still front is one picture; the one under the cover another while it is kept.
            EXPECT_LE(kept.KeptBytes(), 2 * onePicture) << "frame " << frame;
            if (flash) {
                EXPECT_GE(kept.KeptBytes(), onePicture) << "frame " << frame;
            } else {
                EXPECT_EQ(kept.KeptBytes() >= 2 * onePicture, !giveBack) << "frame " << frame;
            }
        }
    }
}

// A cover over the whole screen that is clear off its middle (the red flash's look), turned
// or mirrored every way, fading and shifting over a scene where something moves under its clear
// part and under its edge, going and coming back: every frame equals the same frame drawn whole,
// and once the cover has its ready copy its clear part is left as it is.
struct ClearMiddleCase {
    const char* what;
    bool flipX, flipY;
    float rotation;
    int stretch = 1;  // screen pixels to a texel each way
};

class ClearMiddleCover : public ::testing::TestWithParam<ClearMiddleCase> {};

TEST_P(ClearMiddleCover, DrawsWhatAFreshFrameDraws) {
    const ClearMiddleCase& c = GetParam();
    test::TestWorld w;
    MakeCamera(5);
    int stripes = Stripes("test_stripes", 10, 10);
    for (int i = 0; i < 4; ++i) MakeSprite(stripes, {-3.0f + i * 2.0f, 3.5f, 0}, false);
    Sprite& inner = MakeSprite(Stripes("test_inner", 10, 10), {-1, 0, 0}, false);
    Sprite& edge = MakeSprite(Stripes("test_edge", 10, 10), {-4.5f, -2, 0}, false);
    // Larger than the screen, clear in a box off the middle (columns 30..80, rows 30..70 of
    // the picture), so a mirror or a half turn moves the clear part; see-through stripes
    // elsewhere.
    Picture veil;
    veil.name = "test_veil";
    const int k = c.stretch, side = 120 / k;
    veil.w = veil.h = side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool clear = x >= 30 / k && x < 81 / k && y >= 30 / k && y < 71 / k;
            veil.px.push_back(clear ? 0u
                                    : MakeRgba(std::uint8_t(200 + x % 50), std::uint8_t(y * 2), 40,
                                               std::uint8_t(90 + (x + y) % 100)));
        }
    veil.pixelsPerUnit = 10.0f / float(k);
    Sprite& cover = MakeSprite(PictureBank::Get().Add(std::move(veil)), {0, 0, 0}, false);
    cover.sortingOrder = 9;
    cover.flipX = c.flipX;
    cover.flipY = c.flipY;
    cover.gameObject().transform.localRotation = c.rotation;
    // Two painters shown the same frames (so with the same copies): one draws only what
    // changed, the other everything.
    sdl::Offscreen kept(100, 100), fresh(100, 100);
    const long view = 100 * 100;
    long leftAlone = 0;
    std::vector<std::uint32_t> before;
    for (int frame = 0; frame < 24; ++frame) {
        const bool flash = frame < 14 || frame >= 17;  // the flash ends, and a second comes
        cover.gameObject().SetActive(flash);
        cover.color.a = 0.3f + 0.03f * float(frame);
        // now and then three pixels sideways, so what was under its edge shows in its clear part
        cover.gameObject().transform.localPosition.x = frame % 6 < 3 ? 0.0f : 0.3f;
        inner.gameObject().transform.localPosition.x = -1.0f + 0.2f * float(frame % 7);
        edge.gameObject().transform.localPosition.y = -2.0f + 0.3f * float(frame % 5);
        kept.Render();
        fresh.Invalidate();
        fresh.Render();
        ASSERT_EQ(kept.Covers(), flash ? 1u : 0u) << c.what << ", frame " << frame;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(kept.Pixel(x, y), fresh.Pixel(x, y))
                    << c.what << ", frame " << frame << " at " << x << "," << y;
        if (kept.RedrawnPixels() < view) ++leftAlone;
        // Only what the frame says it changed is shown anew in a window.
        const std::vector<std::uint32_t> now = kept.Pixels();
        if (!before.empty()) {
            const std::vector<soft::Rect> damage = kept.Damage();
            for (int i = 0; i < view; ++i) {
                if (now[size_t(i)] == before[size_t(i)]) continue;
                const soft::Rect at{i % 100, i / 100, 1, 1};
                ASSERT_TRUE(std::any_of(damage.begin(), damage.end(),
                                        [&](const soft::Rect& r) { return soft::Overlaps(r, at); }))
                    << c.what << ", frame " << frame << ": " << at.x << "," << at.y
                    << " changed outside what is shown anew";
            }
        }
        before = now;
    }
    EXPECT_GT(leftAlone, 10) << c.what << ": the clear middle was drawn again every frame";
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearMiddleCover,
                         ::testing::Values(ClearMiddleCase{"upright", false, false, 0},
                                           ClearMiddleCase{"mirrored", true, false, 0},
                                           ClearMiddleCase{"upside down", false, true, 0},
                                           ClearMiddleCase{"both flips", true, true, 0},
                                           ClearMiddleCase{"half turn", false, false, 180},
                                           ClearMiddleCase{"half turn mirrored", true, false, 180},
                                           ClearMiddleCase{"stretched", false, false, 0, 3},
                                           ClearMiddleCase{"stretched, mirrored", true, true, 0,
                                                           3}),
                         [](const ::testing::TestParamInfo<ClearMiddleCase>& i) {
                             return test::ParamName(i.param.what);
                         });

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptFrames,
    ::testing::Values(RedrawCase{"a small mover", 1.0f, true},
                      RedrawCase{"a mover as big as the screen", 12.0f, false}),
    [](const ::testing::TestParamInfo<RedrawCase>& i) { return test::ParamName(i.param.what); });

TEST(Offscreen, PictureShownAtTwoSteadySizesKeepsACopyForEach) {
    test::TestWorld w;
    MakeCamera(5);
    int stripes = Stripes("test_two_sizes", 10, 10);
    Sprite& small = MakeSprite(stripes, {-1, 0, 0}, false);
    small.size = {0.7f, 0.7f};
    Sprite& big = MakeSprite(stripes, {1, 0, 0}, false);
    big.size = {1.6f, 1.6f};
    sdl::Offscreen off(100, 100);
    int settled = 0;
    for (int frame = 0; frame < 20; ++frame) {
        // Both move a little, so both are drawn again every frame.
        small.gameObject().transform.localPosition.y = frame * 0.1f;
        big.gameObject().transform.localPosition.y = -frame * 0.1f;
        off.Render();
        if (frame == 8) settled = off.Uploads();
    }
    EXPECT_EQ(off.Uploads(), settled);  // nothing made again once both sizes have their copy
    EXPECT_EQ(off.TextureCount(), 2);   // a copy for each size, and no original any more
}

// A picture that takes on a new look (its resampled copy made once it held a size) is drawn
// again where it is, but what moved is still only the small mover: the window's loop paces
// itself by that.
TEST(Offscreen, ANewLookRedrawsWholeButCountsOnlyWhatMoved) {
    test::TestWorld w;
    MakeCamera(5);
    Sprite& big = MakeSprite(Stripes("test_new_look", 10, 10), {0, 1, 0}, false);
    big.size = {3.3f, 3.3f};  // stretched until its copy at this size is made
    Sprite& mover = MakeSprite(Stripes("test_small_mover", 5, 5), {0, -3, 0}, false);
    mover.sortingOrder = 5;
    sdl::Offscreen off(100, 100);
    const long view = 100 * 100;
    int looks = 0;
    for (int frame = 0; frame < 12; ++frame) {
        mover.gameObject().transform.localPosition.x = -3.0f + frame * 0.2f;
        const int before = off.Uploads();
        off.Render();
        if (frame == 0) {
            EXPECT_EQ(off.MovedPixels(), view);  // nothing to compare with: all of it is new
            continue;
        }
        EXPECT_LT(off.MovedPixels(), view / 10) << "frame " << frame;
        EXPECT_LE(off.MovedPixels(), off.RedrawnPixels()) << "frame " << frame;
        if (off.Uploads() > before) {
            // Drawn again over the big picture's whole box (33 x 33 pixels and its margin),
            // not over the whole frame.
            ++looks;
            EXPECT_GE(off.RedrawnPixels(), 33L * 33) << "frame " << frame;
            EXPECT_LT(off.RedrawnPixels(), view / 4) << "frame " << frame;
        }
    }
    EXPECT_EQ(looks, 1);  // the big picture's copy, made once
    // Under a see-through cover over everything, and when it goes, what moved is what the
    // display is sent anew.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto& cover = GameObject::Create("Cover", canvas)->AddComponent<UiImage>();
    cover.picture = Stripes("test_new_look_cover", 60, 100);
    cover.size = {480, 800};
    for (int frame = 0; frame < 4; ++frame) {
        cover.gameObject().SetActive(frame < 3);
        mover.gameObject().transform.localPosition.x = frame * 0.2f;
        off.Render();
        long sent = 0;
        for (const soft::Rect& r : off.Damage()) sent += long(r.w) * long(r.h);
        EXPECT_EQ(off.MovedPixels(), sent) << "frame " << frame;
        EXPECT_GT(off.MovedPixels(), 0) << "frame " << frame;
    }
}

// A tinted, fading picture over a plain background: every pixel as the blend rule says,
// whether it is drawn at its own size (four pixels at a time) or stretched.
TEST(Offscreen, TintedFadingPictureBlendsByTheRule) {
    auto div255 = [](int v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
    for (float size : {1.0f, 1.3f}) {
        test::TestWorld w;
        Camera& cam = MakeCamera(5);
        cam.background = {0, 0, 1, 1};
        Picture p;
        p.name = "test_tint";
        p.w = p.h = 10;
        for (int i = 0; i < 100; ++i) p.px.push_back(MakeRgba(255, 128, 10, std::uint8_t(200 - i)));
        p.pixelsPerUnit = 10;
        Sprite& s = MakeSprite(PictureBank::Get().Add(std::move(p)), {0, 0, 0}, false);
        s.size = {size, size};
        s.color = {0.5f, 1, 1, 0.5f};
        sdl::Offscreen off(100, 100);
        off.Render();
        // The top-left texel (alpha 200) lands at the top-left of the drawn square.
        int left = int(std::lround(50 - size * 5)), top = left;
        int a = div255(200 * 128);  // the colour's alpha 0.5 is 128
        int r = div255(div255(255 * 128) * a);
        int g = div255(128 * a), b = div255(10 * a + 255 * (255 - a));
        Rgba got = off.Pixel(left, top);
        EXPECT_NEAR(int(got & 255), r, 1) << size;
        EXPECT_NEAR(int((got >> 8) & 255), g, 1) << size;
        EXPECT_NEAR(int((got >> 16) & 255), b, 1) << size;
        EXPECT_EQ(off.Pixel(left - 1, top), MakeRgba(0, 0, 255));
    }
}

TEST(Offscreen, FillAmountCutsAnImageFromTheRight) {
    test::TestWorld w;
    int red = SolidPicture("test_red", kRed);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Bar", canvas);
    auto& img = o->AddComponent<UiImage>();
    img.picture = red;
    img.size = {400, 100};
    img.fillAmount = 0.25f;
    sdl::Offscreen off(480, 800);
    off.Render();
    // The bar spans x 40..440 on the canvas; a quarter of it is 40..140.
    EXPECT_EQ(off.Pixel(45, 400), kRed);
    EXPECT_EQ(off.Pixel(135, 400), kRed);
    EXPECT_EQ(off.Pixel(145, 400), kBlack);
    EXPECT_EQ(off.Pixel(400, 400), kBlack);
}

// Squares side by side at a fractional number of pixels each (a board in a 1920 x 1080 view)
// share their edges: no pixel between two of them shows what lies under the row, whether a
// square is stretched (its first frames) or drawn from its resampled copy (later).
TEST(Offscreen, SquaresAtAFractionalSizeLeaveNoGapBetweenThem) {
    test::TestWorld w;
    MakeCamera(800.0f / (2 * 86.4f));  // 86.4 pixels to a unit, as a board cell at 1080 px
    Picture p;
    p.name = "test_square";
    p.w = p.h = 8;
    for (int i = 0; i < 64; ++i)
        p.px.push_back(i % 2 ? MakeRgba(200, 60, 60) : MakeRgba(60, 200, 60));  // opaque
    p.pixelsPerUnit = 8;
    int square = PictureBank::Get().Add(std::move(p));
    for (int i = 0; i < 5; ++i) MakeSprite(square, {-2.0f + i + 0.1f, 0, 0}, false);
    sdl::Offscreen off(480, 800);
    int left = int(240 + (-2.5f + 0.1f) * 86.4f) + 2, right = int(240 + (2.5f + 0.1f) * 86.4f) - 2;
    for (int frame = 0; frame < 8; ++frame) {
        off.Render();
        for (int x = left; x <= right; ++x)
            ASSERT_NE(off.Pixel(x, 400), MakeRgba(0, 0, 0)) << "frame " << frame << ", x " << x;
    }
}

// A banner at the bottom takes its strip from the game: the canvas fits above it, so a bar at
// the canvas's bottom (where the play screen keeps its energy bar) stays whole and uncovered,
// and comes back to its place when the banner hides.
TEST(Offscreen, ABottomBannerLeavesTheCanvasBottomUncovered) {
    test::TestWorld w;
    int red = SolidPicture("test_red", kRed);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Bar", canvas);
    o->transform.localPosition = {0, -378, 0};
    auto& img = o->AddComponent<UiImage>();
    img.picture = red;
    img.size = {420, 24};
    OverlayLayer overlays;
    DesktopAdNetwork ads(overlays);
    sdl::Offscreen off(480, 800);
    off.SetOverlays(&overlays);
    // Every row of the window where the bar's middle column is red.
    auto redRows = [&] {
        std::vector<int> rows;
        for (int y = 0; y < 800; ++y)
            if (off.Pixel(240, y) == kRed) rows.push_back(y);
        return rows;
    };
    off.Render();
    const std::vector<int> without = redRows();
    ASSERT_EQ(without.size(), 24u);
    EXPECT_EQ(without.front(), 766);

    ads.CreateBanner("unit-banner", BannerSize::SmartBanner, AdPosition::Bottom, {});
    ads.LoadBanner(AdRequest{});
    ads.Update(PlatformSettings::Current().adLoadSeconds + 0.1f);
    ads.ShowBanner();
    ASSERT_TRUE(ads.BannerVisible());
    off.Render();
    const std::vector<int> with = redRows();
    // Shrunk with the canvas (750 of 800 rows), whole, and above the 50-row strip.
    EXPECT_GE(with.size(), 21u);
    EXPECT_LE(with.back(), 749);
    EXPECT_NE(off.Pixel(240, 775), kRed);
    EXPECT_NE(off.Pixel(240, 775), kBlack);  // the strip itself is drawn

    ads.HideBanner();
    off.Render();
    EXPECT_EQ(redRows(), without);
}

}  // namespace
}  // namespace velmora
