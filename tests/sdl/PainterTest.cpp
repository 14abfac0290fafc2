// The painter's own helpers: the mask union and the still-screen fingerprint.
#include <gtest/gtest.h>

#include "platform/sdl/Painter.h"

namespace velmora::sdl {
namespace {

long Area(const std::vector<soft::Rect>& rs) {
    long a = 0;
    for (auto& r : rs) a += long(r.w) * r.h;
    return a;
}

bool Overlap(const soft::Rect& a, const soft::Rect& b) {
    const SDL_Rect sa{a.x, a.y, a.w, a.h}, sb{b.x, b.y, b.w, b.h};
    SDL_Rect out;
    return SDL_IntersectRect(&sa, &sb, &out) == SDL_TRUE;
}

struct UnionCase {
    const char* what;
    std::vector<PixelRect> masks;
    long area;
    size_t rects;  // most rectangles the union may take
};

TEST(Painter, MaskUnionIsDisjointAndExact) {
    std::vector<PixelRect> board;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) board.push_back({10 + x * 44.3f, 20 + y * 44.3f, 44.3f, 44.3f});
    std::vector<PixelRect> holed = board;
    holed.erase(holed.begin() + 3 * 9 + 4);  // the middle square
    const UnionCase cases[] = {
        {"nothing", {}, 0, 0},
        {"one square", {{0, 0, 10, 10}}, 100, 1},
        {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 200, 1},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 175, 3},
        {"the same twice", {{0, 0, 10, 10}, {0, 0, 10, 10}}, 100, 1},
        {"a full board at fractional cells", board, long(310) * long(399), 1},
        {"a board with a hole", holed, long(310) * long(399) - 44 * 45, 4},
    };
    for (const UnionCase& c : cases) {
        auto rs = Painter::DisjointMasks(c.masks);
        EXPECT_NEAR(double(Area(rs)), double(c.area), c.area * 0.002 + 0.5) << c.what;
        EXPECT_LE(rs.size(), c.rects) << c.what;
        for (size_t i = 0; i < rs.size(); ++i)
            for (size_t j = i + 1; j < rs.size(); ++j)
                EXPECT_FALSE(Overlap(rs[i], rs[j])) << c.what;
    }
}

TEST(Painter, HashChangesWithWhatIsShownOnly) {
    DrawList a;
    DrawItem d;
    d.picture = -1;
    d.cx = 10;
    d.w = d.h = 5;
    a.items.push_back(d);
    DrawList b = a;
    std::vector<OverlayCard> none;
    EXPECT_EQ(Painter::Hash(a, none), Painter::Hash(b, none));
    b.items[0].cx = 10.5f;
    EXPECT_NE(Painter::Hash(a, none), Painter::Hash(b, none));
    b = a;
    b.masks.push_back({0, 0, 1, 1});
    EXPECT_NE(Painter::Hash(a, none), Painter::Hash(b, none));

    // A card's countdown changes the picture only when the second it shows changes.
    OverlayCard card;
    card.secondsLeft = 4.6f;
    std::vector<OverlayCard> c1{card};
    card.secondsLeft = 4.1f;
    std::vector<OverlayCard> c2{card};
    card.secondsLeft = 3.9f;
    std::vector<OverlayCard> c3{card};
    EXPECT_EQ(Painter::Hash(a, c1), Painter::Hash(a, c2));
    EXPECT_NE(Painter::Hash(a, c2), Painter::Hash(a, c3));
    EXPECT_NE(Painter::Hash(a, none), Painter::Hash(a, c1));
}

TEST(Painter, FingerprintSeesEveryChangeWhetherOrNotAFrameWasDrawnBetween) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 48, 80, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    {
        Painter painter(r, true, surface->format->format, [surface] { return surface; });
        DrawList list;
        DrawItem d;
        d.kind = DrawItem::Kind::Rect;
        d.cx = 10, d.cy = 10, d.w = d.h = 4;
        list.items.push_back(d);
        std::vector<OverlayCard> none;
        std::uint64_t a = painter.Fingerprint(list, none);
        list.items[0].cx = 20;  // changed, and the still screen was not drawn in between
        std::uint64_t b = painter.Fingerprint(list, none);
        EXPECT_NE(a, b);
        painter.Draw(list, none);
        list.items[0].cx = 30;  // changed after a drawn frame
        EXPECT_NE(painter.Fingerprint(list, none), b);
        list.items[0].cx = 20;
        EXPECT_EQ(painter.Fingerprint(list, none), b);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace velmora::sdl
