// What the browser's painter keeps of the pictures it draws resized: a big copy (a background,
// a panel) goes a couple of frames after its picture leaves the screen, so the next screen's
// big copies are not made while the last one's are still held; small ones stay a while.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Picture.h"
#include "platform/web/CanvasPainter.h"

namespace velmora {
namespace {

// A picture with no two rows alike, so the painter cannot draw it as a fill.
int AddPicture(const std::string& name, int w, int h) {
    Picture p;
    p.name = name;
    p.w = w;
    p.h = h;
    p.px.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.px[size_t(y) * size_t(w) + size_t(x)] =
                MakeRgba(std::uint8_t(x * 7), std::uint8_t(y * 5), std::uint8_t(x + y));
    return PictureBank::Get().Add(std::move(p));
}

DrawItem Shown(int picture, float cx, float cy, float w, float h) {
    DrawItem d;
    d.picture = picture;
    d.cx = cx, d.cy = cy, d.w = w, d.h = h;
    d.color = {1, 1, 1, 1};
    return d;
}

TEST(CanvasCopies, ABigCopyGoesSoonAfterItsPictureLeavesTheScreenASmallOneStays) {
    Screen::SetWindow(480, 800);
    web::CanvasPainter painter("", "");
    const int backdrop = AddPicture("copies test backdrop", 120, 200);
    const int other = AddPicture("copies test other backdrop", 100, 160);
    const int jewel = AddPicture("copies test jewel", 30, 30);
    const std::vector<OverlayCard> none;
    // Each frame drawn whole, as after the canvas lost what it showed: a painter counts only
    // the frames it draws.
    auto draw = [&](const DrawList& list, int frames) {
        for (int i = 0; i < frames; ++i) {
            painter.Invalidate();
            ASSERT_TRUE(painter.Draw(list, none));
        }
    };
    const size_t canvas = size_t(480) * 800 * 4;
    const size_t bigCopy = size_t(480) * 800 * 4, otherCopy = size_t(400) * 640 * 4,
                 jewelCopy = size_t(64) * 64 * 4;

    DrawList first;
    first.items = {Shown(backdrop, 240, 400, 480, 800), Shown(jewel, 100, 100, 64, 64)};
    draw(first, 8);  // steady long enough for both copies to be made
    const size_t held = painter.HeldBytes();
    EXPECT_GE(held, 2 * canvas + bigCopy + jewelCopy) << "the canvas, the front, both copies";

    // The next screen: another backdrop, the same jewel.
    DrawList second;
    second.items = {Shown(other, 240, 400, 400, 640), Shown(jewel, 100, 100, 64, 64)};
    draw(second, 1);
    EXPECT_EQ(painter.HeldBytes(), held) << "one frame away is not gone yet";
    draw(second, 1);
    EXPECT_EQ(painter.HeldBytes(), held - bigCopy) << "two frames away, the big copy is gone";
    size_t most = 0;
    for (int i = 0; i < 8; ++i) {
        draw(second, 1);
        most = std::max(most, painter.HeldBytes());
    }
    EXPECT_EQ(painter.HeldBytes(), held - bigCopy + otherCopy) << "the new backdrop's copy made";
    EXPECT_LT(most, held + otherCopy) << "never both backdrops' copies at once";

    // The jewel leaves too: its copy is small and stays.
    DrawList bare;
    bare.items = {Shown(other, 240, 400, 400, 640)};
    draw(bare, 10);
    EXPECT_EQ(painter.HeldBytes(), held - bigCopy + otherCopy);
}

TEST(CanvasCopies, ABigCopyUnderWayGoesWhenItsPictureLeavesTheScreen) {
    Screen::SetWindow(480, 800);
    web::CanvasPainter painter("", "");
    const int backdrop = AddPicture("copies test backdrop made in bands", 120, 200);
    const std::vector<OverlayCard> none;
    auto draw = [&](const DrawList& list, int frames) {
        for (int i = 0; i < frames; ++i) {
            painter.Invalidate();
            ASSERT_TRUE(painter.Draw(list, none));
        }
    };
    DrawList empty;
    draw(empty, 1);
    const size_t bare = painter.HeldBytes();  // the canvas (and no front: nothing to keep)
    DrawList shown;
    shown.items = {Shown(backdrop, 240, 400, 480, 800)};
    // Steady for four frames: the copy is begun, and too big to be made in one frame.
    static_assert(480 * 800 > soft::SteadyCopies::kBandPixels);
    draw(shown, 4);
    EXPECT_GE(painter.HeldBytes(), bare + size_t(480) * 800 * 4) << "the copy under way counts";
    draw(empty, 2);
    EXPECT_EQ(painter.HeldBytes(), bare) << "given back with the picture gone";
}

}  // namespace
}  // namespace velmora
