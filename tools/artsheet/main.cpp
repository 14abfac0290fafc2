// artsheet: paints every picture and lays them out on a contact sheet PNG, each on a
// checkerboard (so transparency shows) with its name and size under it.
//
//   artsheet OUT.png [--filter TEXT] [--scale S] [--width W] [--dark]
//   artsheet - --times      (prints how long each group takes to paint)
//   artsheet OUT.png --board B   (a play screen made of the pictures, background B)
//   artsheet - --list       (every picture with its size and pivot)
//
// --filter keeps pictures whose name contains TEXT (or any of A,B,C); --scale zooms every picture
// (pictures wider than half the sheet are shrunk to fit); --dark uses a dark backdrop.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LabelFont.h"
#include "PngWriter.h"
#include "art/Art.h"
#include "art/ArtNames.h"

namespace {

// Straight-alpha "over" of a picture scaled by s, its pivot placed at (px, py) on the
// sheet, sampled bilinearly. fill < 1 cuts the picture from the right (fill amount).
void Put(std::vector<std::uint8_t>& img, int W, int H, const velmora::Picture& p, float px,
         float py, float s, float fill = 1.0f, float alpha = 1.0f) {
    // The pivot's y counts from the bottom of the picture while the sheet's y grows downwards,
    // hence 1 - pivotY. A picture 100 high at scale 0.5 with pivotY 0.25 and py 200 starts at 200
    // - 0.75 * 50 = 162.5.
    float left = px - p.pivotX * p.w * s, top = py - (1 - p.pivotY) * p.h * s;
    int x0 = std::max(0, static_cast<int>(left)), y0 = std::max(0, static_cast<int>(top));
    // The extra pixel covers a partly filled last column or row; the tests inside the loop drop it
    // again when its centre lies outside.
    int x1 = std::min(W, static_cast<int>(left + p.w * s * fill) + 1),
        y1 = std::min(H, static_cast<int>(top + p.h * s) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Maps the centre of the sheet pixel into the picture, where whole numbers are pixel
            // centres. At scale 2 with left 0, sheet pixel 0 gives u = -0.25, so values down to
            // half a pixel outside are still accepted.
            float u = (x + 0.5f - left) / s - 0.5f, v = (y + 0.5f - top) / s - 0.5f;
            if (u < -0.5f || v < -0.5f || u > p.w - 0.5f || v > p.h - 0.5f) continue;
            // The fill amount cuts the picture and doesn't squeeze it: with left 60, width 100,
            // scale 1 and fill 0.7, the last column drawn is 129.
            if (x + 0.5f > left + p.w * s * fill) continue;
            int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            float fu = u - iu, fv = v - iv;
            float acc[4] = {0, 0, 0, 0};
            // Bit 0 of k picks the left or right neighbour and bit 1 the upper or lower one. The
            // four weights add up to 1, and clamping repeats the edge pixels where a neighbour
            // would lie outside.
            for (int k = 0; k < 4; ++k) {
                int su = std::clamp(iu + (k & 1), 0, p.w - 1),
                    sv = std::clamp(iv + (k >> 1), 0, p.h - 1);
                float w = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
                velmora::Rgba c = p.px[size_t(sv) * p.w + su];
                // Colours are weighted by their alpha, so the hidden colour of a transparent pixel
                // doesn't bleed into the edges. Red sits in the low byte of the packed value and
                // alpha in the high one.
                float a = (c >> 24) / 255.0f * w;
                acc[0] += (c & 0xFF) * a;
                acc[1] += ((c >> 8) & 0xFF) * a;
                acc[2] += ((c >> 16) & 0xFF) * a;
                acc[3] += a;
            }
            float a = acc[3] * alpha;
            // This also keeps the division by acc[3] below from meeting zero.
            if (a <= 0) continue;
            std::uint8_t* q = &img[(size_t(y) * W + x) * 4];
            // Dividing by acc[3] takes the alpha weighting out again before the blend. The sheet's
            // own alpha byte is left alone, so an opaque sheet stays opaque.
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<std::uint8_t>(
                    std::clamp(acc[c] / acc[3] * a + q[c] * (1 - a), 0.0f, 255.0f));
        }
}

// A play screen put together from the pictures the way the scenes will use them, to
// judge the pieces side by side (frame joins, layer pictures, specials, HUD).
int BoardSheet(const std::string& out, int background) {
    namespace n = velmora::art::names;
    velmora::PictureBank bank;
    velmora::art::PaintAll(bank, 4);
    const int W = 480, H = 800;
    std::vector<std::uint8_t> img(size_t(W) * H * 4, 255);
    auto put = [&](std::string_view name, float x, float y, float s = 1, float fill = 1,
                   float a = 1) {
        // A name the bank doesn't hold is skipped without a message, leaving a gap in the picture.
        if (const velmora::Picture* p = bank.Find(name)) Put(img, W, H, *p, x, y, s, fill, a);
    };
    put(n::kBgPlay[std::clamp(background, 0, 3)], 240, 400);
    // Written top row first, while the cell coordinates below count y from the bottom.
    const char* rows[9] = {".#####.", "#######", "###.###", "#######", "##...##",
                           "#######", "#######", "#######", ".#####."};
    // Cells are 62 pixels apart. Column 3 falls on x = 240, the middle of the sheet; row 0 is at y
    // = 178 + 496 = 674 and row 8 at 178. The scale makes a 96 pixel picture exactly one cell
    // wide.
    const float u = 62, ox = 240 - 3 * u, oy = 178 + 8 * u, s = u / 96.0f;
    auto cell = [&](int x, int y) {
        // Positions outside the grid count as empty, so cells on the rim get borders like those
        // beside a hole. The range tests must come first, as they guard the array index.
        return x >= 0 && y >= 0 && x < 7 && y < 9 && rows[8 - y][x] == '#';
    };
    auto at = [&](float x, float y) { return std::pair<float, float>{ox + x * u, oy - y * u}; };
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y)
            if (cell(x, y)) {
                auto [px, py] = at(x, y);
                put(n::kBoardSquare[(x + y) % 2 ? 0 : 1], px, py, s);
                // Scatters one to three layers in a fixed pattern: cell (1,2) gives 5 % 5 == 0 and
                // so 1 + 3 % 3 = 1 layer. The block of columns 2 to 4 in the two bottom rows is
                // then forced to three, and the picture index is one less than the count.
                int layers = (x + 2 * y) % 5 == 0 ? 1 + (x + y) % 3 : 0;
                if (y < 2 && x > 1 && x < 5) layers = 3;
                if (layers) put(n::kCellLayer[layers - 1], px, py, s);
            }
    // Borders get a pass of their own after all the squares, since a square painted later would
    // cover the edge of its neighbour.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            // The offsets are in cells, not pixels: they are added to the cell position before
            // at() converts it.
            auto piece = [&](int i, bool corner, int cx, int cy) {
                auto o = corner ? n::kCornerOffset[i] : n::kBorderOffset[i];
                auto [px, py] = at(cx + o.x, cy + o.y);
                put(corner ? n::kCorner[i] : n::kBorder[i], px, py, s);
            };
            if (cell(x, y)) {
                bool l = !cell(x - 1, y), r = !cell(x + 1, y), t = !cell(x, y + 1),
                     b = !cell(x, y - 1);
                if (l) piece(2, false, x, y);
                if (r) piece(3, false, x, y);
                if (t) piece(1, false, x, y);
                if (b) piece(0, false, x, y);
                // An outer corner needs both sides open and the diagonal cell missing as well;
                // with the diagonal cell present the two cells touch at that corner and no piece
                // is drawn.
                if (t && l && !cell(x - 1, y + 1)) piece(0, true, x, y);
                if (t && r && !cell(x + 1, y + 1)) piece(1, true, x, y);
                if (b && l && !cell(x - 1, y - 1)) piece(2, true, x, y);
                if (b && r && !cell(x + 1, y - 1)) piece(3, true, x, y);
            } else {
                // From here an empty position gets an inner corner wherever two neighbours on
                // adjoining sides are filled. Each piece is anchored at the lower left cell of the
                // 2 x 2 block around that corner. The tests are independent: the hole at (3,6) has
                // all four neighbours and gets all four pieces, while the cut corner at (0,8) gets
                // only piece 7, anchored at (0,7).
                auto inside = [](int a, int b) { return a >= 0 && b >= 0 && a < 7 && b < 9; };
                if (inside(x - 1, y) && inside(x, y + 1) && cell(x - 1, y) && cell(x, y + 1))
                    piece(4, true, x - 1, y);
                if (inside(x + 1, y) && inside(x, y + 1) && cell(x + 1, y) && cell(x, y + 1))
                    piece(5, true, x, y);
                if (inside(x - 1, y) && inside(x, y - 1) && cell(x - 1, y) && cell(x, y - 1))
                    piece(6, true, x - 1, y - 1);
                if (inside(x + 1, y) && inside(x, y - 1) && cell(x + 1, y) && cell(x, y - 1))
                    piece(7, true, x, y - 1);
            }
        }
    // The fixed seed gives the same board on every run, so two sheets can be compared. Unsigned
    // arithmetic wraps by definition, and the result is taken from the upper bits, in the range 0
    // to 32767.
    unsigned seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            if (!cell(x, y)) continue;
            auto [px, py] = at(x, y);
            // Drawn once for each filled cell, even where a special replaces the plain jewel
            // below, so changing a special doesn't shift the colours of the others.
            int c = next() % 6;
            std::string_view name = n::kJewel[c];
            if (x == 1 && y == 6) name = n::kJewelBomb[c];
            if (x == 5 && y == 3) name = n::kJewelRow[c];
            if (x == 2 && y == 1) name = n::kJewelColumn[c];
            if (x == 4 && y == 7) name = n::kJewelMagic;
            if (x == 3 && y == 8) name = n::kJewelStar;
            put(name, px, py, s * 0.92f);
            // The clock, lock and ice marks come after the jewel because they lie on top of it.
            if (x == 0 && y == 3) put(n::kClockMark, px, py, s * 0.92f);
            if (x == 6 && y == 5) put(n::kCellLock, px, py, s);
            if (x == 0 && y == 1) put(n::kCellIce, px, py, s);
        }
    {
        auto [px, py] = at(3, 3);
        put(n::kSelection, px, py, s);
        // Column 3.5 puts the arrow midway between the selected cell and its right neighbour.
        auto [hx, hy] = at(3.5f, 3);
        put(n::kHintArrow, hx, hy, s);
        auto [bx, by] = at(5, 7);
        put(n::kFxBoom, bx, by, s, 1, 0.85f);
        auto [cx, cy] = at(1, 2);
        put(n::kFxCrash[2], cx, cy, s);
        put(n::kFxParticleStar, cx + 30, cy - 30, s * 1.5f);
    }
    // the HUD above the board
    put(n::kHudPlate, 110, 44);
    put(n::kHudPlate, 370, 44);
    put(n::kButtonPause, 240, 44, 0.8f);
    put(n::kTimeBarFrame, 240, 100);
    // The frame is drawn first and the fill over it. Only the left 70 percent of the fill picture
    // shows here, and 45 percent in the energy bar below.
    put(n::kTimeBarFill, 240 - 180 + n::kBarInset, 100, 1, 0.7f);
    put(n::kEnergyBarFrame, 240, 138);
    put(n::kEnergyBarFill, 240 - 150 + n::kBarInset, 138, 1, 0.45f);
    // Icons stand at x = 150, 240 and 330; the last one gets the check mark, 22 pixels to the
    // right of its centre.
    for (int i = 0; i < 3; ++i) {
        put(n::kMissionIcon[i], 150 + i * 90.0f, 752, 0.8f);
        if (i == 2) put(n::kCheck, 172 + i * 90.0f, 764, 0.6f);
    }
    put(n::kButtonHint, 430, 752, 0.8f);
    put(n::kButtonMusicOn, 50, 752, 0.8f);
    return WritePng(out, W, H, img) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: artsheet OUT.png [--filter TEXT] [--scale S] [--width W] [--dark]\n");
        return 2;
    }
    std::string out = argv[1];
    std::string filter;
    float scale = 1.0f;
    int sheetW = 1400;
    bool dark = false;
    // Options are handled in order, and --board, --list and --times finish the program at once, so
    // settings after them are not read. An option that lacks its value falls through to the
    // unknown argument message. Text that is no number counts as 0 and is raised to the lower
    // limit, 0.1 for the scale and 200 for the width.
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--filter" && i + 1 < argc)
            filter = argv[++i];
        else if (a == "--scale" && i + 1 < argc)
            scale = std::max(0.1f, std::strtof(argv[++i], nullptr));
        else if (a == "--width" && i + 1 < argc)
            sheetW = std::clamp(std::atoi(argv[++i]), 200, 8000);
        else if (a == "--dark")
            dark = true;
        else if (a == "--board" && i + 1 < argc)
            return BoardSheet(out, std::atoi(argv[++i]));
        else if (a == "--list") {
            velmora::PictureBank bank;
            velmora::art::PaintAll(bank, 4);
            for (auto name : velmora::art::AllPictureNames()) {
                const velmora::Picture* p = bank.Find(name);
                std::printf("%-26s %4d x %-4d pivot %.3f, %.3f\n", p->name.c_str(), p->w, p->h,
                            p->pivotX, p->pivotY);
            }
            return 0;
        } else if (a == "--times") {
            // how long each group takes to paint, slowest first
            std::vector<std::pair<double, std::string>> times;
            for (int g = 0; g < velmora::art::GroupCount(); ++g) {
                // the best of five runs: the machine may be busy with other work
                double best = 1e9;
                std::string first;
                for (int run = 0; run < 5; ++run) {
                    auto t0 = std::chrono::steady_clock::now();
                    auto pics = velmora::art::PaintGroup(g);
                    auto t1 = std::chrono::steady_clock::now();
                    best =
                        std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
                    // The group is labelled with its first picture as well, which relies on
                    // PaintGroup returning at least one.
                    first = pics.front().name;
                }
                times.push_back(
                    {best, std::string(velmora::art::GroupName(g)) + " (" + first + ")"});
            }
            // Sorting through reverse iterators puts the largest time first; equal times are
            // ordered by label, also descending.
            std::sort(times.rbegin(), times.rend());
            double total = 0;
            for (const auto& [ms, name] : times) {
                std::printf("%8.2f ms  %s\n", ms, name.c_str());
                // The total adds up the best run of each group, not the time the whole measurement
                // took.
                total += ms;
            }
            std::printf("%8.2f ms  total\n", total);
            return 0;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
            return 2;
        }
    }

    velmora::PictureBank bank;
    auto t0 = std::chrono::steady_clock::now();
    velmora::art::PaintAll(bank, 4);
    auto t1 = std::chrono::steady_clock::now();
    std::fprintf(stderr, "painted %d pictures in %.1f ms on 4 threads\n", bank.Count(),
                 std::chrono::duration<double, std::milli>(t1 - t0).count());

    // A picture's place on the sheet: x and y are the top left corner of its slot, and w and h
    // include the room for the caption. The pointer refers into the bank, which must outlive the
    // list.
    struct Item {
        const velmora::Picture* p;
        float s;
        int x, y, w, h;
    };
    std::vector<Item> items;
    const int pad = 10, label = 12;
    // Pictures are laid in rows from left to right, each row as high as its tallest slot.
    // Positions are settled first because the image can only be allocated once the total height is
    // known.
    int x = pad, y = pad, rowH = 0;
    for (auto name : velmora::art::AllPictureNames()) {
        if (!filter.empty()) {
            bool keep = false;
            size_t start = 0;
            // Splits the filter at commas and keeps a name that contains one of the parts. Empty
            // parts are ignored, since an empty text is found in every name; "a," therefore works
            // like "a". At the last part end is the filter's size, so start moves past it and the
            // loop stops.
            while (start <= filter.size()) {
                size_t end = filter.find(',', start);
                if (end == std::string::npos) end = filter.size();
                std::string part = filter.substr(start, end - start);
                if (!part.empty() && name.find(part) != std::string_view::npos) keep = true;
                start = end + 1;
            }
            if (!keep) continue;
        }
        const velmora::Picture* p = bank.Find(name);
        if (!p) continue;
        float s = scale;
        // On a sheet 1400 wide, a picture 1000 wide at scale 1 is reduced to 0.7, which makes it
        // 700.
        if (p->w * s > sheetW / 2.0f) s = (sheetW / 2.0f) / p->w;
        // The slot is at least as wide as the name at six pixels a character, the step DrawLabel
        // uses, plus 40 for the size text.
        int w = std::max(static_cast<int>(p->w * s), 6 * static_cast<int>(name.size()) + 40);
        int h = static_cast<int>(p->h * s) + label;
        // The test on x keeps an oversized first slot from opening a new row and leaving an empty
        // one behind.
        if (x + w + pad > sheetW && x > pad) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        items.push_back({p, s, x, y, w, h});
        x += w + pad;
        rowH = std::max(rowH, h);
    }
    int sheetH = y + rowH + pad;
    std::vector<std::uint8_t> img(size_t(sheetW) * sheetH * 4);
    for (int j = 0; j < sheetH; ++j)
        for (int i = 0; i < sheetW; ++i) {
            std::uint8_t* q = &img[(size_t(j) * sheetW + i) * 4];
            std::uint8_t v = dark ? 40 : 200;
            q[0] = q[1] = q[2] = v;
            q[3] = 255;
        }
    for (const auto& it : items) {
        const velmora::Picture& p = *it.p;
        int pw = static_cast<int>(p.w * it.s), ph = static_cast<int>(p.h * it.s);
        // Nearest pixel sampling, so enlarged pixels stay hard-edged: at scale 0.5, column 3 reads
        // picture column 6. The min guards the last column and row against rounding. There is no
        // clipping here; the layout already leaves room for the picture.
        for (int j = 0; j < ph; ++j)
            for (int i = 0; i < pw; ++i) {
                int sx = std::min(p.w - 1, static_cast<int>(i / it.s));
                int sy = std::min(p.h - 1, static_cast<int>(j / it.s));
                velmora::Rgba c = p.px[size_t(sy) * p.w + sx];
                float a = (c >> 24) / 255.0f;
                // The checkerboard has squares of 8 pixels counted from the picture's own corner,
                // so its pattern doesn't depend on the slot's position or the scale.
                bool check = ((i / 8) + (j / 8)) % 2;
                float bg = dark ? (check ? 70 : 55) : (check ? 235 : 250);
                std::uint8_t* q = &img[(size_t(it.y + j) * sheetW + it.x + i) * 4];
                q[0] = static_cast<std::uint8_t>((c & 0xFF) * a + bg * (1 - a));
                q[1] = static_cast<std::uint8_t>(((c >> 8) & 0xFF) * a + bg * (1 - a));
                q[2] = static_cast<std::uint8_t>(((c >> 16) & 0xFF) * a + bg * (1 - a));
            }
        std::string cap = p.name + " " + std::to_string(p.w) + "x" + std::to_string(p.h);
        // The caption starts 3 pixels below the picture, and its 7 rows end within the 12 reserved
        // by the layout.
        DrawLabel(img, sheetW, sheetH, it.x, it.y + ph + 3, cap, dark ? 0xFFFFFF : 0x202020);
    }
    if (!WritePng(out, sheetW, sheetH, img)) {
        std::fprintf(stderr, "could not write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s (%d x %d, %zu pictures)\n", out.c_str(), sheetW, sheetH,
                 items.size());
    return 0;
}
