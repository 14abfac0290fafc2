#include "promo/PromoArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

// FNV-1a: the same name gives the same picture in every run.
std::uint32_t NameHash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

art::Color Hue(float h, float s, float v) {
    float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    auto mix = [&](float c) { return v * (1 - s + s * std::clamp(c, 0.0f, 1.0f)); };
    return {mix(r), mix(g), mix(b), 1};
}

// One of five emblems, centred on c with radius r.
Path Emblem(int kind, art::Vec2 c, float r) {
    switch (kind) {
        case 0:
            return Path::Circle(c, r);
        case 1:
            return Path::RoundPolygon(
                {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}}, r * 0.12f);
        case 2: {
            std::vector<art::Vec2> pts;
            for (int i = 0; i < 10; ++i) {
                float a = -1.5708f + float(i) * 0.6283f, rr = i % 2 ? r * 0.45f : r;
                pts.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
            }
            return Path::RoundPolygon(pts, r * 0.06f);
        }
        case 3: {
            std::vector<art::Vec2> pts;
            for (int i = 0; i < 6; ++i) {
                float a = float(i) * 1.0472f;
                pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
            }
            return Path::RoundPolygon(pts, r * 0.1f);
        }
        default:
            return Path::RoundRect(c.x - r * 0.8f, c.y - r * 0.8f, r * 1.6f, r * 1.6f, r * 0.35f);
    }
}

Picture PaintApp(const std::string& name, bool wide) {
    const std::uint32_t h = NameHash(name);
    const float hue = float(h % 360) / 360.0f;
    const int emblem = int((h / 360) % 5);
    const int w = wide ? 256 : 128, ht = 128;
    art::Canvas cv(w, ht);
    Path card = Path::RoundRect(4, 4, float(w) - 8, float(ht) - 8, 20);
    cv.Fill(card, art::Paint::Linear({0, 0}, {0, float(ht)},
                                     {{0, Hue(hue, 0.45f, 0.95f)}, {1, Hue(hue, 0.75f, 0.55f)}}));
    cv.Stroke(card, 3, art::Paint::Solid({1, 1, 1, 0.7f}));
    auto gem = [&](art::Vec2 c, float r, float hueShift) {
        Path p = Emblem(emblem, c, r);
        cv.Shadow(p, {0, 0, 0, 0.35f}, 4, {0, 3});
        cv.Fill(p, art::Paint::Linear({c.x, c.y - r}, {c.x, c.y + r},
                                      {{0, Hue(std::fmod(hue + hueShift, 1.0f), 0.2f, 1.0f)},
                                       {1, Hue(std::fmod(hue + hueShift, 1.0f), 0.6f, 0.85f)}}));
        cv.Stroke(p, 2.5f, art::Paint::Solid({1, 1, 1, 0.9f}));
    };
    if (wide) {
        // A glimpse of the game: a row of its pieces in neighbouring colours.
        for (int i = 0; i < 5; ++i)
            gem({28.0f + 50.0f * float(i), 64.0f + (i % 2 ? 14.0f : -14.0f)}, 19, 0.12f * float(i));
    } else {
        gem({64, 64}, 38, 0.0f);
    }
    return cv.ToPicture("promo_app_" + std::to_string(h) + (wide ? "_wide" : ""), 100.0f);
}

}  // namespace

int PromoArt::AppPicture(const std::string& appName, bool wide) {
    const std::string key =
        "promo_app_" + std::to_string(NameHash(appName)) + (wide ? "_wide" : "");
    auto& bank = PictureBank::Get();
    // Painted when a panel first shows it: a list of a dozen apps is some 1.6 MB of pictures
    // (and 30 ms of painting at start-up) that most games never open.
    return bank.AddLater(key, [appName, wide] { return PaintApp(appName, wide); });
}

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
