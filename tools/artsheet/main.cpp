// artsheet: paints every picture and lays them out on a contact sheet PNG, each on a
// checkerboard (so transparency shows) with its name and size under it.
//
//   artsheet OUT.png [--filter TEXT] [--scale S] [--width W] [--dark]
//   artsheet - --times      (prints how long each group takes to paint)
//
// --filter keeps pictures whose name contains TEXT (or any of A,B,C); --scale zooms every picture
// (pictures wider than half the sheet are shrunk to fit); --dark uses a dark backdrop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LabelFont.h"
#include "PngWriter.h"
#include "art/Art.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artsheet OUT.png [--filter TEXT] [--scale S] [--width W] [--dark]\n");
        return 2;
    }
    std::string out = argv[1];
    std::string filter;
    float scale = 1.0f;
    int sheetW = 1400;
    bool dark = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--filter" && i + 1 < argc) filter = argv[++i];
        else if (a == "--scale" && i + 1 < argc) scale = std::max(0.1f, std::strtof(argv[++i], nullptr));
        else if (a == "--width" && i + 1 < argc) sheetW = std::clamp(std::atoi(argv[++i]), 200, 8000);
        else if (a == "--dark") dark = true;
        else if (a == "--times") {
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
                    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
                    first = pics.front().name;
                }
                times.push_back({best, std::string(velmora::art::GroupName(g)) + " (" + first + ")"});
            }
            std::sort(times.rbegin(), times.rend());
            double total = 0;
            for (const auto& [ms, name] : times) {
                std::printf("%8.2f ms  %s\n", ms, name.c_str());
                total += ms;
            }
            std::printf("%8.2f ms  total\n", total);
            return 0;
        }
        else {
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

    struct Item {
        const velmora::Picture* p;
        float s;
        int x, y, w, h;
    };
    std::vector<Item> items;
    const int pad = 10, label = 12;
    int x = pad, y = pad, rowH = 0;
    for (auto name : velmora::art::AllPictureNames()) {
        if (!filter.empty()) {
            bool keep = false;
            size_t start = 0;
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
        if (p->w * s > sheetW / 2.0f) s = (sheetW / 2.0f) / p->w;
        int w = std::max(static_cast<int>(p->w * s), 6 * static_cast<int>(name.size()) + 40);
        int h = static_cast<int>(p->h * s) + label;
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
        for (int j = 0; j < ph; ++j)
            for (int i = 0; i < pw; ++i) {
                int sx = std::min(p.w - 1, static_cast<int>(i / it.s));
                int sy = std::min(p.h - 1, static_cast<int>(j / it.s));
                velmora::Rgba c = p.px[size_t(sy) * p.w + sx];
                float a = (c >> 24) / 255.0f;
                bool check = ((i / 8) + (j / 8)) % 2;
                float bg = dark ? (check ? 70 : 55) : (check ? 235 : 250);
                std::uint8_t* q = &img[(size_t(it.y + j) * sheetW + it.x + i) * 4];
                q[0] = static_cast<std::uint8_t>((c & 0xFF) * a + bg * (1 - a));
                q[1] = static_cast<std::uint8_t>(((c >> 8) & 0xFF) * a + bg * (1 - a));
                q[2] = static_cast<std::uint8_t>(((c >> 16) & 0xFF) * a + bg * (1 - a));
            }
        std::string cap = p.name + " " + std::to_string(p.w) + "x" + std::to_string(p.h);
        DrawLabel(img, sheetW, sheetH, it.x, it.y + ph + 3, cap, dark ? 0xFFFFFF : 0x202020);
    }
    if (!WritePng(out, sheetW, sheetH, img)) {
        std::fprintf(stderr, "could not write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(stderr, "wrote %s (%d x %d, %zu pictures)\n", out.c_str(), sheetW, sheetH, items.size());
    return 0;
}
