// The painter's own helpers: the mask union, the still-screen fingerprint, and the pictures it
// leaves out under an opaque one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/render/Picture.h"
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

int SolidPicture(const std::string& name, int w, int h, Rgba c, Rgba corner) {
    Picture p;
    p.name = name;
    p.w = w;
    p.h = h;
    p.px.assign(size_t(w) * size_t(h), c);
    p.px[0] = corner;
    return PictureBank::Get().Add(std::move(p));
}

DrawItem PictureItem(int picture, float cx, float cy, float w, float h) {
    DrawItem d;
    d.kind = DrawItem::Kind::Picture;
    d.picture = picture;
    d.cx = cx, d.cy = cy, d.w = w, d.h = h;
    d.color = {1, 1, 1, 1};
    return d;
}

struct HideCase {
    const char* what;
    DrawItem cover;
    bool hides;
    bool shows;  // some of the picture under it can be seen
};

// A picture under an opaque one that covers every pixel it could touch is left out, and the
// frame is the same pixel for pixel as one drawn without it; in every other case it is drawn.
TEST(Painter, PictureUnderAnOpaqueOneIsLeftOutOnlyWhereNothingOfItShows) {
    const int under = SolidPicture("hide_under", 8, 8, MakeRgba(250, 10, 10), MakeRgba(0, 0, 0));
    const int opaque = SolidPicture("hide_opaque", 8, 8, MakeRgba(10, 200, 30), MakeRgba(9, 9, 9));
    const int holed =
        SolidPicture("hide_holed", 8, 8, MakeRgba(10, 200, 30), MakeRgba(9, 9, 9, 128));
    const DrawItem below = PictureItem(under, 24, 40, 30, 50);  // x 9-39, y 15-65
    DrawItem tinted = PictureItem(opaque, 24, 40, 40, 60), faded = tinted, turned = tinted,
             masked = tinted, cut = tinted, part = tinted, clippedIn = tinted, clippedOut = tinted;
    tinted.color = {0.5f, 0.8f, 1, 1};
    faded.color.a = 0.9f;
    turned.rotation = 5;
    masked.masked = true;
    cut.fill = 0.6f;
    part.cx = 40;  // its left edge at x 20: the picture under it starts at x 9
    clippedIn.clipped = true;
    clippedIn.clip = {4, 10, 40, 60};
    clippedOut.clipped = true;
    clippedOut.clip = {4, 10, 40, 30};
    // Some are left in although nothing of the picture under them shows: only what cannot
    // show whatever the picture under it does (its box and 2 pixels) is left out.
    const HideCase cases[] = {
        {"an opaque picture over it", PictureItem(opaque, 24, 40, 40, 60), true, false},
        {"the same picture tinted, at full alpha", tinted, true, false},
        {"exactly over its reach (its box and 2 pixels)", PictureItem(opaque, 24, 40, 34, 54), true,
         false},
        {"one pixel short of its reach", PictureItem(opaque, 24, 40, 32, 54), false, false},
        {"clipped, the clip holding it", clippedIn, true, false},
        {"clipped short of it", clippedOut, false, true},
        {"see-through in one pixel", PictureItem(holed, 24, 40, 40, 60), false, false},
        {"faded", faded, false, true},
        {"turned", turned, false, false},
        {"masked", masked, false, false},
        {"partly filled", cut, false, true},
        {"half beside it", part, false, true},
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 48, 80, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(r, nullptr);
    const std::vector<OverlayCard> none;
    auto draw = [&](const std::vector<DrawItem>& items, size_t* hidden) {
        Painter painter(r, true, surface->format->format, [surface] { return surface; });
        DrawList list;
        list.masks.push_back({0, 0, 48, 80});
        list.items = items;
        painter.Draw(list, none);
        *hidden = painter.HiddenItems();
        const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
        return std::vector<std::uint32_t>(px, px + surface->pitch / 4 * surface->h);
    };
    for (const HideCase& c : cases) {
        size_t hidden = 0, hiddenAlone = 0;
        const std::vector<std::uint32_t> both = draw({below, c.cover}, &hidden);
        const std::vector<std::uint32_t> alone = draw({c.cover}, &hiddenAlone);
        EXPECT_EQ(hidden, c.hides ? 1u : 0u) << c.what;
        EXPECT_EQ(hiddenAlone, 0u) << c.what;
        EXPECT_EQ(both != alone, c.shows) << c.what;
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace velmora::sdl
