/*
 * Paints the sample pictures in memory, turns them into PNG bytes and writes them to disk. A
 * constant table of games drives it: each entry yields an icon, a promoted one also a banner, and
 * both are built with the same motif painter over a gradient background. WriteSamplePictures runs
 * the whole chain and hands back the first failure as text. The painters share no changing state,
 * so they can be called alone and in any order.
 */
#include "SamplePictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "art/Canvas.h"

namespace velmora::server {

namespace {

using art::Color;
using art::Path;
using art::Stop;

// The studio's games in the sample list: file key, motif, hue. The last four are the
// promoted ones and also get a banner.
struct SampleApp {
    const char* key;
    int motif;
    float hue;
    bool promoted;
};
constexpr SampleApp kApps[] = {
    {"jewels", 0, 275, false},    {"tidepool", 1, 195, false},    {"lanternfall", 2, 35, false},
    {"orchard", 3, 100, false},   {"mosaic", 4, 15, false},       {"bubblecove", 1, 170, false},
    {"starforge", 2, 50, false},  {"hedgemaze", 5, 130, false},   {"candlewick", 3, 25, false},
    {"frostline", 4, 205, false}, {"pebblepath", 5, 30, false},   {"skyferry", 0, 215, false},
    {"honeycomb", 0, 45, false},  {"runestones", 5, 255, true},   {"coralreef", 1, 350, true},
    {"gemsaga", 0, 300, true},    {"cloudkitchen", 3, 185, true},
};

// The motif of a game, centred at c with radius r: a cut gem, a bubble, a star, a drop,
// a kite, a ring.
Path Motif(int motif, art::Vec2 c, float r) {
    // The remainder lets callers count past the last shape: PaintBanner passes motif + i, so motif
    // 5 with i = 1 gives 6 % 6 = 0, the gem.
    switch (motif % 6) {
        case 0:
            return Path::RoundPolygon(Path::RegularPoints(c, r, 6), r * 0.12f);
        case 1:
            return Path::Circle(c, r * 0.9f);
        case 2:
            return Path::RoundPolygon(Path::StarPoints(c, r, r * 0.45f, 5), r * 0.06f);
        case 3: {
            Path p;
            p.MoveTo({c.x, c.y - r});
            p.CubicTo({c.x + r * 0.2f, c.y - r * 0.4f}, {c.x + r * 0.8f, c.y},
                      {c.x + r * 0.8f, c.y + r * 0.3f});
            // The half circle starts where the curve above ends, at (c.x + 0.8r, c.y + 0.3r), and
            // stops at the mirrored point on the left, where the next curve leads back to the tip.
            // The 0.8 and 0.3 factors have to change together in all three calls, or the outline
            // breaks at the joins.
            p.ArcTo(c + art::Vec2{0, r * 0.3f}, r * 0.8f, 0.0f, 3.14159265f);
            p.CubicTo({c.x - r * 0.8f, c.y}, {c.x - r * 0.2f, c.y - r * 0.4f}, {c.x, c.y - r});
            return p.Close();
        }
        case 4:
            return Path::RoundPolygon(
                {{c.x, c.y - r}, {c.x + r * 0.7f, c.y}, {c.x, c.y + r}, {c.x - r * 0.7f, c.y}},
                r * 0.1f);
        default:
            return Path::Ring(c, r * 0.9f, r * 0.5f);
    }
}

// The order of the calls is the stacking order: shadow, body, rim, highlight. Sizes scale with r,
// but the rim stays at 1.5 for any r below 30. Hues may pass 360, as gemsaga's icon asks for 300 +
// 180 = 480, so art::Hsv has to accept such values.
void PaintMotif(art::Canvas& cv, int motif, art::Vec2 c, float r, float hue) {
    Path shape = Motif(motif, c, r);
    cv.Shadow(shape, {0, 0, 0, 0.35f}, r * 0.12f, {0, r * 0.08f});
    cv.Fill(shape, art::Paint::Linear(
                       {c.x, c.y - r}, {c.x, c.y + r},
                       {{0, art::Hsv(hue + 20, 0.35f, 1.0f)}, {1, art::Hsv(hue, 0.85f, 0.8f)}}));
    cv.Stroke(shape, std::max(1.5f, r * 0.05f), art::Paint::Solid({1, 1, 1, 0.7f}));
    Path shine = Path::Ellipse({c.x - r * 0.25f, c.y - r * 0.35f}, r * 0.28f, r * 0.14f);
    cv.Fill(shine, art::Paint::Solid({1, 1, 1, 0.55f}), art::Blend::Atop);
}

}  // namespace

Picture PaintIcon(int motif, float hue) {
    constexpr int kSide = 128;
    art::Canvas cv(kSide, kSide);
    // The 4 pixels left free on each side keep the 3 pixel stroke along the plate's edge from
    // being cut off by the canvas.
    Path plate = Path::RoundRect(4, 4, kSide - 8, kSide - 8, 24);
    cv.Fill(plate, art::Paint::Linear(
                       {0, 0}, {0, kSide},
                       {{0, art::Hsv(hue, 0.45f, 0.95f)}, {1, art::Hsv(hue + 25, 0.75f, 0.45f)}}));
    cv.Stroke(plate, 3, art::Paint::Solid({1, 1, 1, 0.5f}));
    PaintMotif(cv, motif, {kSide * 0.5f, kSide * 0.52f}, kSide * 0.32f, hue + 180);
    return cv.ToPicture("icon", 100.0f);
}

Picture PaintBanner(int motif, float hue) {
    constexpr int kW = 480, kH = 240;
    art::Canvas cv(kW, kH);
    cv.Fill(Path::Rect(0, 0, kW, kH), art::Paint::Linear({0, 0}, {kW, kH},
                                                         {{0, art::Hsv(hue, 0.55f, 0.95f)},
                                                          {1, art::Hsv(hue + 40, 0.8f, 0.35f)}}));
    // A strip of the game's board: motifs in a row with one big one in front.
    for (int i = 0; i < 7; ++i) {
        // Centres run from x = 40 to 40 + 6 * 67 = 442, so with radius 26 the row spans 14 to 468
        // and fits the width of 480. Odd motifs sit at y = 84 instead of 60, which makes a zigzag.
        float x = 40 + i * 67.0f, y = 60 + (i % 2) * 24.0f;
        PaintMotif(cv, motif + i, {x, y}, 26, hue + i * 40);
    }
    // The translucent panel has to be filled before the large motif, or it would darken it.
    cv.Fill(Path::RoundRect(20, 130, kW - 40, 90, 18), art::Paint::Solid({0, 0, 0, 0.25f}));
    PaintMotif(cv, motif, {kW * 0.5f, 175}, 40, hue + 180);
    return cv.ToPicture("banner", 100.0f);
}

// A game's banner directly follows its icon; 17 games with 4 promoted give 21 pictures.
std::vector<SamplePicture> PaintSamplePictures() {
    std::vector<SamplePicture> out;
    for (const auto& app : kApps) {
        out.push_back({std::string("icon_") + app.key + ".png", PaintIcon(app.motif, app.hue)});
        if (app.promoted)
            out.push_back({std::string("ss_") + app.key + ".png", PaintBanner(app.motif, app.hue)});
    }
    return out;
}

std::string EncodePng(const Picture& picture) {
    // The copy below reads w * h pixels of 4 bytes each, so a pixel count that does not match the
    // size is turned away first.
    if (picture.w <= 0 || picture.h <= 0 ||
        picture.px.size() != static_cast<std::size_t>(picture.w) * picture.h)
        return {};
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, picture.w, picture.h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return {};
    for (int y = 0; y < picture.h; ++y) {
        // Rows are copied one at a time because SDL may pad them, making pitch larger than w * 4.
        std::memcpy(static_cast<unsigned char*>(s->pixels) + y * s->pitch,
                    &picture.px[static_cast<std::size_t>(y) * picture.w],
                    static_cast<std::size_t>(picture.w) * 4);
    }
    // An uncompressed picture plus headers is the most a PNG of it can take.
    std::vector<char> buffer(static_cast<std::size_t>(picture.w) * picture.h * 5 + 65536);
    // SDL writes straight into this block, which cannot grow and must outlive rw. A 128 x 128 icon
    // gets 16384 * 5 + 65536 = 147456 bytes.
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    int rc = rw ? IMG_SavePNG_RW(s, rw, 0) : -1;
    // The stream position after saving is the length of the PNG, so it is read before the close.
    // The 0 in the save call keeps rw open until then.
    Sint64 size = rw ? SDL_RWtell(rw) : 0;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || size <= 0) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

bool WriteSamplePictures(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder / "pictures", ec);
    if (ec) {
        error = "cannot create " + (folder / "pictures").string() + ": " + ec.message();
        return false;
    }
    // Everything is painted before the first file is opened. The loop ends at the first failure
    // and leaves the files already written in place.
    for (const auto& sample : PaintSamplePictures()) {
        std::string png = EncodePng(sample.picture);
        std::filesystem::path file = folder / "pictures" / sample.file;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (png.empty() || !out.write(png.data(), static_cast<std::streamsize>(png.size()))) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace velmora::server
