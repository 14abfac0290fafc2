// A frame drawn only where it changed must show exactly what the same frame drawn whole
// shows, in the real play scene with its real pictures, at window sizes where a board cell
// is a fractional number of pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/Art.h"
#include "platform/core/Engine.h"
#include "platform/render/Picture.h"
#include "platform/sdl/Offscreen.h"
#include "platform/services/Overlay.h"
#include "platform/soft/PixelMath.h"
#include "support/PlayWorld.h"

namespace velmora {
namespace {

struct Size {
    int w, h;
};

// The first pixel that changed from `before` to `now` outside every rectangle of `damage` (what a
// window is shown anew), as "x,y"; empty when there is none.
std::string ChangedUnshown(const std::vector<std::uint32_t>& before,
                           const std::vector<std::uint32_t>& now,
                           const std::vector<soft::Rect>& damage, int w) {
    if (before.size() != now.size()) return "";
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == before[i]) continue;
        const soft::Rect at{int(i) % w, int(i) / w, 1, 1};
        bool shown = false;
        for (const soft::Rect& r : damage) shown = shown || soft::Overlaps(r, at);
        if (!shown) return std::to_string(at.x) + "," + std::to_string(at.y);
    }
    return "";
}

// The first pixel where two pictures differ, as "x,y"; empty when they are the same.
std::string FirstDifference(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b, int w) {
    if (a.size() != b.size()) return "different sizes";
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return std::to_string(int(i) % w) + "," + std::to_string(int(i) / w);
    return "";
}

// A modal card counting down over the game, as a first start's welcome card does: the game
// under it goes on moving, and the card's second changes now and then.
class CountdownCard : public OverlaySource {
  public:
    void Update(float unscaledDt) override { left_ = std::max(0.0f, left_ - unscaledDt); }
    void AddCards(std::vector<OverlayCard>& out) const override {
        OverlayCard card;
        card.kind = OverlayKind::Interstitial;
        card.title = "Welcome";
        card.body = "The first levels are open.";
        card.rect = {60, 420, 360, 240};
        card.secondsLeft = left_;
        card.modal = true;
        card.buttons.push_back({1, "Close", {150, 590, 180, 50}, left_ <= 0});
        out.push_back(card);
    }
    bool OnTap(float, float) override { return false; }

  private:
    float left_ = 2.5f;
};

class PartialRedraw : public ::testing::TestWithParam<Size> {
  protected:
    // Two swaps on the bottom row and their cascades, each frame drawn by two painters: one
    // draws only what changed, the other everything; `overlays` (may be null) puts cards over
    // both.
    void SwapsDrawnInPartEqualWhole(OverlayLayer* overlays) {
        const Size size = GetParam();
        art::PaintAll(PictureBank::Get(), 2);  // the play world keeps pictures the bank has
        test::PlayWorld w;
        w.StartArcade(test::PlayWorld::FullMap(), 1);
        sdl::Offscreen kept(size.w, size.h), whole(size.w, size.h);
        ASSERT_TRUE(kept.ok() && whole.ok()) << kept.error();
        ASSERT_TRUE(kept.LoadFonts() && whole.LoadFonts()) << kept.error();
        kept.SetOverlays(overlays);
        whole.SetOverlays(overlays);
        long partialFrames = 0;
        std::vector<std::uint32_t> shown;  // the last frame kept drew
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                w.Step();
                if (overlays) overlays->Update(1.0f / 60);
                kept.Render();
                whole.Invalidate();
                whole.Render();
                if (kept.RedrawnPixels() < long(size.w) * size.h / 2) ++partialFrames;
                const std::vector<std::uint32_t> now = kept.Pixels();
                ASSERT_EQ(FirstDifference(now, whole.Pixels(), size.w), "")
                    << size.w << " x " << size.h << ", frame " << i;
                ASSERT_EQ(ChangedUnshown(shown, now, kept.Damage(), size.w), "")
                    << size.w << " x " << size.h << ", frame " << i << ": changed, not shown anew";
                shown = now;
            }
        };
        frames(20);  // the board settles, its still front is kept
        for (int swap = 0; swap < 2; ++swap) {
            w.Layout(test::PlayWorld::With(test::PlayWorld::kQuiet, {{1, 1, "0"}}));
            frames(4);
            w.DragCell(1, 1, 1, 0);
            frames(70);
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(partialFrames, 20) << "the frames were not drawn in part, nothing was tested";
    }
};

TEST_P(PartialRedraw, EqualsAWholeRedrawAfterSwapsAndCascades) {
    SwapsDrawnInPartEqualWhole(nullptr);
}

// The same under a card whose countdown ends mid-cascade: the card is drawn again over every
// redrawn region, and a frame whose card changed is drawn whole.
TEST_P(PartialRedraw, EqualsAWholeRedrawUnderACountingDownCard) {
    CountdownCard card;
    OverlayLayer overlays;
    overlays.Attach(&card);
    SwapsDrawnInPartEqualWhole(&overlays);
    overlays.Detach(&card);
}

// A still board at 1920 x 1080 stays undrawn: the background's ready copy is over the copy
// budget by itself, and giving it back (and making it again) redrew the whole frame each time.
TEST(PartialRedrawStill, ABoardAtRestIsNotRedrawnWholeAgain) {
    art::PaintAll(PictureBank::Get(), 2);
    test::PlayWorld w;
    w.StartArcade(test::PlayWorld::FullMap(), 1);
    sdl::Offscreen off(1920, 1080);
    ASSERT_TRUE(off.ok()) << off.error();
    for (int i = 0; i < 240; ++i) {
        w.Step();
        off.Render();
        if (i >= 40) {  // the board has settled and its copies are made
            EXPECT_LT(off.RedrawnPixels(), 1920L * 1080 / 4) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PartialRedraw,
                         ::testing::Values(Size{480, 800}, Size{1920, 1080}, Size{1366, 768},
                                           Size{720, 1280}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace velmora
