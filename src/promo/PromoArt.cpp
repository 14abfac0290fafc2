#include "promo/PromoArt.h"

#include "art/Canvas.h"
#include "platform/render/Picture.h"

namespace velmora {

namespace {

using art::Path;

int Ensure(const char* name, Picture (*paint)()) {
    auto& bank = PictureBank::Get();
    int id = bank.Id(name);
    if (id >= 0) return id;
    Picture p = paint();
    p.name = name;
    return bank.Add(std::move(p));
}

// A grey card with the usual "picture" mark (a sun over two hills): what an app shows
// until, or instead of, its own picture.
Picture PaintDefault() {
    art::Canvas cv(128, 128);
    Path card = Path::RoundRect(4, 4, 120, 120, 20);
    cv.Fill(card, art::Paint::Linear({0, 0}, {0, 128},
                                     {{0, art::Hex(0xb8bfd0)}, {1, art::Hex(0x7d8499)}}));
    cv.Stroke(card, 3, art::Paint::Solid({1, 1, 1, 0.6f}));
    cv.Fill(Path::Circle({84, 42}, 12), art::Paint::Solid(art::Hex(0xf4f1e6)));
    cv.Fill(Path::Polygon({{14, 104}, {50, 56}, {78, 92}, {92, 76}, {114, 104}}),
            art::Paint::Solid(art::Hex(0x4d5366)));
    return cv.ToPicture(PromoArt::kDefault, 100.0f);
}

// A green round button with an arrow pointing up.
Picture PaintUpdate() {
    art::Canvas cv(80, 80);
    Path disc = Path::Circle({40, 40}, 36);
    cv.Shadow(disc, {0, 0, 0, 0.4f}, 3, {0, 2});
    cv.Fill(disc, art::Paint::Linear({0, 4}, {0, 76},
                                     {{0, art::Hex(0x8fe06a)}, {1, art::Hex(0x2f8f2a)}}));
    cv.Stroke(disc, 3, art::Paint::Solid({1, 1, 1, 0.85f}));
    Path arrow = Path::RoundPolygon(
        {{40, 14}, {62, 38}, {49, 38}, {49, 64}, {31, 64}, {31, 38}, {18, 38}}, 3);
    cv.Fill(arrow, art::Paint::Solid({1, 1, 1, 1}));
    return cv.ToPicture(PromoArt::kUpdate, 100.0f);
}

Picture PaintBadge() {
    art::Canvas cv(36, 36);
    Path disc = Path::Circle({18, 18}, 16);
    cv.Fill(disc, art::Paint::Solid(art::Hex(0xe0302a)));
    cv.Stroke(disc, 2.5f, art::Paint::Solid({1, 1, 1, 1}));
    return cv.ToPicture(PromoArt::kBadge, 100.0f);
}

}  // namespace

int PromoArt::DefaultPicture() {
    return Ensure(kDefault, PaintDefault);
}
int PromoArt::UpdatePicture() {
    return Ensure(kUpdate, PaintUpdate);
}
int PromoArt::BadgePicture() {
    return Ensure(kBadge, PaintBadge);
}

}  // namespace velmora
