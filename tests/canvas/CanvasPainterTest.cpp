// The browser's canvas painter against the desktop's software painter on the game's own
// screens: the same frame gives the same pixels wherever no text is, and every text lands in
// the same place at the same size (its ink within a few pixels of the desktop's, about as
// much of it). An unchanged frame is not drawn again.
//
// VELMORA_CANVAS_SHOTS=<folder> also saves both pictures of every screen as PNGs there.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "art/Art.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/Offscreen.h"
#include "platform/services/Overlay.h"
#include "platform/soft/OverlayCards.h"
#include "platform/web/CanvasPainter.h"
#include "progress/CameraMovement.h"
#include "progress/DataLoader.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; x1 < x0: empty
    bool Empty() const { return x1 < x0; }
    void Add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void Add(const Box& b) {
        if (!b.Empty()) Add(b.x0, b.y0), Add(b.x1, b.y1);
    }
    bool Holds(int x, int y, int pad) const {
        return !Empty() && x >= x0 - pad && x <= x1 + pad && y >= y0 - pad && y <= y1 + pad;
    }
};

// Cards the services would show, fixed for the test.
class FixedCards : public OverlaySource {
  public:
    std::vector<OverlayCard> cards;
    void Update(float) override {}
    void AddCards(std::vector<OverlayCard>& out) const override {
        out.insert(out.end(), cards.begin(), cards.end());
    }
    bool OnTap(float, float) override { return false; }
};

class CanvasScreens : public ::testing::Test {
  protected:
    test::TestWorld w;
    sdl::Offscreen off{480, 800};
    std::unique_ptr<web::CanvasPainter> canvas;
    OverlayLayer layer;
    FixedCards fixed;
    std::string shots;
    int views = 0, texts = 0;

    void SetUp() override {
        ASSERT_TRUE(off.ok()) << off.error();
        std::string why;
        auto files = sdl::FindFonts(&why);
        if (!files || !off.LoadFonts()) GTEST_SKIP() << why;
        canvas = std::make_unique<web::CanvasPainter>(files->regular, files->bold);
        ASSERT_TRUE(canvas->HasFonts());
        PictureBank::Get().SetSource(
            [](PictureBank& bank, std::string_view name) { art::PaintPicture(bank, name); });
        if (const char* dir = std::getenv("VELMORA_CANVAS_SHOTS")) shots = dir;
        RegisterAllScenes();
        CameraMovement::StarPointMoveIndex = -1;
        layer.Attach(&fixed);
        off.SetOverlays(&layer);
    }
    void TearDown() override {
        off.SetOverlays(nullptr);
        layer.Detach(&fixed);
        PictureBank::Get().SetSource(nullptr);
    }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) w.Step();
        return done();
    }
    bool InScene(const std::string& s) {
        bool there = RunUntil([&] { return Engine::Get().ActiveScene() == s; }, 10);
        w.Step(30);
        return there;
    }

    // Both pictures of the list, 0x00RRGGBB. Each painter draws it a few times over, as a
    // still screen would be, so that both have made their pictures' resampled copies.
    std::vector<std::uint32_t> Desktop(const DrawList& list) {
        for (int i = 0; i < 6; ++i) {
            off.Invalidate();
            off.Draw(list);
        }
        return off.Pixels();
    }
    std::vector<std::uint32_t> Browser(const DrawList& list) {
        const std::vector<OverlayCard> cards = layer.Cards();
        for (int i = 0; i < 6; ++i) {
            canvas->Invalidate();
            EXPECT_TRUE(canvas->Draw(list, cards));
        }
        EXPECT_EQ(canvas->Width(), 480);
        EXPECT_EQ(canvas->Height(), 800);
        std::vector<std::uint32_t> px(size_t(canvas->Width()) * size_t(canvas->Height()));
        const std::uint8_t* b = canvas->Rgba();
        for (size_t i = 0; i < px.size(); ++i) {
            EXPECT_EQ(b[4 * i + 3], 255) << "the canvas is opaque";
            px[i] = std::uint32_t(b[4 * i]) << 16 | std::uint32_t(b[4 * i + 1]) << 8 | b[4 * i + 2];
        }
        return px;
    }

    static Box Ink(const std::vector<std::uint32_t>& with,
                   const std::vector<std::uint32_t>& without, long* count) {
        Box b;
        *count = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 480; ++x)
                if (with[size_t(y) * 480 + size_t(x)] != without[size_t(y) * 480 + size_t(x)]) {
                    b.Add(x, y);
                    ++*count;
                }
        return b;
    }

    void Save(const std::vector<std::uint32_t>& px, const std::string& file) {
        std::vector<std::uint32_t> rgba(px.size());
        for (size_t i = 0; i < px.size(); ++i)
            rgba[i] = 0xFF000000u | (px[i] >> 16 & 0xFF) | (px[i] & 0xFF00) | (px[i] & 0xFF) << 16;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 480, 800, 32, 480 * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        if (!s) return;
        std::filesystem::create_directories(shots);
        IMG_SavePNG(s, (shots + "/" + file).c_str());
        SDL_FreeSurface(s);
    }

    // The screen as it is now, drawn by both.
    void Compare(const std::string& view) {
        ++views;
        Screen::SetBottomStrip(layer.BottomStrip());
        Screen::SetWindow(480, 800);
        DrawList list;
        BuildDrawList(list);
        const std::vector<std::uint32_t> desk = Desktop(list), web = Browser(list);
        if (!shots.empty()) {
            std::string name = view;
            for (char& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            Save(desk, name + "-desktop.png");
            Save(web, name + "-browser.png");
        }
        // Where the texts are: each one's ink in either picture, found by drawing the frame
        // without it. Its ink agrees with the desktop's in place and amount.
        std::vector<Box> zones;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& d = list.items[i];
            if (d.kind != DrawItem::Kind::Text || d.text.empty()) continue;
            DrawList bare = list;
            bare.items[i].color.a = 0;
            bare.items[i].outline.a = 0;
            long deskInk = 0, webInk = 0;
            const Box a = Ink(desk, Desktop(bare), &deskInk), b = Ink(web, Browser(bare), &webInk);
            Box both = a;
            both.Add(b);
            zones.push_back(both);
            if (a.Empty() || d.color.a < 0.3f || d.fontPx < 6) continue;  // nothing to compare
            ++texts;
            const int slack = std::max(3, int(std::lround(d.fontPx * 0.3f)));
            auto say = [&] {
                return view + ": \"" + d.text + "\" desktop " + std::to_string(a.x0) + "," +
                       std::to_string(a.y0) + ".." + std::to_string(a.x1) + "," +
                       std::to_string(a.y1) + " browser " + std::to_string(b.x0) + "," +
                       std::to_string(b.y0) + ".." + std::to_string(b.x1) + "," +
                       std::to_string(b.y1);
            };
            ASSERT_FALSE(b.Empty()) << say();
            EXPECT_LE(std::abs(a.x0 - b.x0), slack) << say();
            EXPECT_LE(std::abs(a.x1 - b.x1), slack) << say();
            EXPECT_LE(std::abs(a.y0 - b.y0), slack) << say();
            EXPECT_LE(std::abs(a.y1 - b.y1), slack) << say();
            EXPECT_GT(double(webInk), 0.7 * double(deskInk)) << say();
            EXPECT_LT(double(webInk), 1.4 * double(deskInk)) << say();
        }
        // The cards' texts the same way (each label left out in turn), and their countdown.
        const std::vector<OverlayCard> cards = fixed.cards;
        const float k = Screen::cardsW / OverlayLayer::kWidth;
        for (size_t c = 0; c < cards.size(); ++c) {
            std::vector<std::string*> labels{&fixed.cards[c].title, &fixed.cards[c].body};
            for (OverlayButton& b : fixed.cards[c].buttons) labels.push_back(&b.label);
            for (std::string* label : labels) {
                if (label->empty()) continue;
                const std::string kept = *label;
                label->clear();
                long ink = 0;
                Box both = Ink(desk, Desktop(list), &ink);
                both.Add(Ink(web, Browser(list), &ink));
                *label = kept;
                zones.push_back(both);
            }
            const OverlayRect& r = soft::LayoutCard(cards[c]).badge;
            if (r.w > 0) {
                Box b;
                b.Add(int(Screen::cardsX + r.x * k), int(Screen::cardsY + r.y * k));
                b.Add(int(Screen::cardsX + (r.x + r.w) * k), int(Screen::cardsY + (r.y + r.h) * k));
                zones.push_back(b);
            }
        }
        // Everywhere else the very same pixels.
        long differ = 0;
        std::string first;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 480; ++x) {
                const size_t i = size_t(y) * 480 + size_t(x);
                if (desk[i] == web[i]) continue;
                bool text = false;
                for (const Box& z : zones) text = text || z.Holds(x, y, 1);
                if (text) continue;
                if (differ++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + ": " +
                            std::to_string(desk[i]) + " vs " + std::to_string(web[i]);
            }
        EXPECT_EQ(differ, 0) << view << ": pixels outside the texts differ, first at " << first;
    }
};

TEST_F(CanvasScreens, DrawTheDesktopsPixelsAndTextInTheSamePlaces) {
    w.LoadScene(FirstScene());
    ASSERT_TRUE(InScene("HomeScene"));
    Compare("home");
    Engine::Get().LoadScene("MapScene");
    ASSERT_TRUE(InScene("MapScene"));
    ASSERT_TRUE(RunUntil([] { return DataLoader::Data && DataLoader::Data->Built(); }, 10));
    w.Step(60);
    Compare("map");
    CameraMovement::mcamera->PopUpShow(DataLoader::MyData[0]);
    w.Step(30);
    Compare("map, level popup");
    CameraMovement::mcamera->ArcadeScene();
    ASSERT_TRUE(InScene("PlayScene"));
    w.Step(240);
    Compare("level 1");
    // The services' cards over the level: a modal one with a countdown and buttons, a toast.
    OverlayCard ad;
    ad.kind = OverlayKind::RewardedVideo;
    ad.title = "Watch a short video";
    ad.body = "and get 30 extra seconds to finish the level";
    ad.rect = {40, 220, 400, 300};
    ad.secondsLeft = 4.5f;
    ad.modal = true;
    ad.buttons.push_back({1, "Close", {300, 450, 120, 50}, true});
    ad.buttons.push_back({2, "Later", {60, 450, 120, 50}, false});
    OverlayCard toast;
    toast.title = "Lives are full again";
    toast.rect = {90, 40, 300, 60};
    fixed.cards = {toast, ad};
    Compare("level 1 with cards");
    fixed.cards.clear();
    EXPECT_EQ(views, 5);
    EXPECT_GT(texts, 10) << "the screens must show texts to compare";
}

// A level in motion drawn frame after frame, only where it changed, against each frame drawn
// whole by a painter that has drawn the same frames: the very same pixels, and every pixel
// that changed from the frame before lies in the damage the page is told about.
TEST_F(CanvasScreens, RedrawingOnlyWhatChangedGivesTheWholeFrame) {
    w.LoadScene(FirstScene());
    ASSERT_TRUE(InScene("HomeScene"));
    Engine::Get().LoadScene("MapScene");
    ASSERT_TRUE(InScene("MapScene"));
    ASSERT_TRUE(RunUntil([] { return DataLoader::Data && DataLoader::Data->Built(); }, 10));
    w.Step(60);
    CameraMovement::mcamera->PopUpShow(DataLoader::MyData[0]);
    w.Step(30);
    CameraMovement::mcamera->ArcadeScene();
    ASSERT_TRUE(InScene("PlayScene"));
    w.Step(30);  // the help card opening over the board
    std::string why;
    auto files = sdl::FindFonts(&why);
    ASSERT_TRUE(files) << why;
    web::CanvasPainter whole(files->regular, files->bold);
    Screen::SetWindow(480, 800);
    const std::vector<OverlayCard> none;
    std::vector<std::uint8_t> before;
    int partial = 0, drawn = 0;
    for (int frame = 0; frame < 90; ++frame) {
        w.Step();
        DrawList list;
        BuildDrawList(list);
        const bool changed = canvas->Draw(list, none);
        const std::uint8_t* a = canvas->Rgba();
        const size_t bytes = 480 * 800 * 4;
        if (!changed) {
            EXPECT_TRUE(canvas->Damage().empty());
            ASSERT_TRUE(std::equal(a, a + bytes, before.begin())) << "frame " << frame;
            continue;
        }
        // (the same frames drawn, so that both made their resampled copies at the same time)
        whole.Invalidate();
        ASSERT_TRUE(whole.Draw(list, none));
        ASSERT_TRUE(std::equal(a, a + bytes, whole.Rgba())) << "frame " << frame;
        ++drawn;
        long area = 0;
        for (const soft::Rect& r : canvas->Damage()) area += long(r.w) * long(r.h);
        partial += area < 480 * 800;
        if (!before.empty())
            for (int y = 0; y < 800; ++y)
                for (int x = 0; x < 480; ++x) {
                    const size_t i = (size_t(y) * 480 + size_t(x)) * 4;
                    if (std::equal(a + i, a + i + 4, before.begin() + long(i))) continue;
                    bool inside = false;
                    for (const soft::Rect& r : canvas->Damage())
                        inside = inside || (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h);
                    ASSERT_TRUE(inside) << "frame " << frame << ": " << x << "," << y
                                        << " changed outside the damage";
                }
        before.assign(a, a + bytes);
    }
    EXPECT_GT(drawn, 10) << "the level moves";
    EXPECT_GT(partial, 5) << "some frames change only part of the screen";
}

TEST_F(CanvasScreens, AnUnchangedFrameIsNotDrawnAgain) {
    w.LoadScene(FirstScene());
    ASSERT_TRUE(InScene("HomeScene"));
    Screen::SetWindow(480, 800);
    DrawList list;
    BuildDrawList(list);
    const std::vector<OverlayCard> none;
    EXPECT_TRUE(canvas->Draw(list, none)) << "the first frame";
    EXPECT_FALSE(canvas->Draw(list, none)) << "the same frame again";
    DrawList copy = list;
    EXPECT_FALSE(canvas->Draw(copy, none)) << "an equal list";
    // A change too small to show (a hundredth of a pixel) is no change either.
    for (DrawItem& d : copy.items) d.cx += 0.01f;
    EXPECT_FALSE(canvas->Draw(copy, none)) << "a move no pixel shows";
    // What shows is drawn: a text, a card, a new size.
    for (DrawItem& d : copy.items)
        if (d.kind == DrawItem::Kind::Text) {
            d.text += "!";
            break;
        }
    EXPECT_TRUE(canvas->Draw(copy, none)) << "a changed text";
    std::vector<OverlayCard> toast(1);
    toast[0].title = "Hello";
    toast[0].rect = {90, 40, 300, 60};
    EXPECT_TRUE(canvas->Draw(copy, toast)) << "a card";
    EXPECT_FALSE(canvas->Draw(copy, toast));
    EXPECT_TRUE(canvas->Draw(list, none)) << "back to the first frame";
    Screen::SetWindow(360, 640);
    BuildDrawList(list);
    EXPECT_TRUE(canvas->Draw(list, none)) << "a new size";
    EXPECT_EQ(canvas->Width(), 360);
    EXPECT_EQ(canvas->Height(), 640);
    EXPECT_FALSE(canvas->Draw(list, none));
    canvas->Invalidate();
    EXPECT_TRUE(canvas->Draw(list, none)) << "after the canvas lost what it showed";
    Screen::SetWindow(480, 800);
}

}  // namespace
}  // namespace velmora
