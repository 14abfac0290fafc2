// The busy play frame (bench/PlayFrame.h) drawn by the canvas painter, timed frame by frame
// with no benchmark library, so that the very same program runs natively and built for the
// browser (under node). canvas-wasm.sh builds and runs both.
//
//   canvas_frames REGULAR.ttf BOLD.ttf [WxH ...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../PlayFrame.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/web/CanvasPainter.h"

int main(int argc, char** argv) {
    using namespace velmora;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s REGULAR.ttf BOLD.ttf [WxH ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<int, int>> sizes;
    for (int i = 3; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) sizes.push_back({w, h});
    }
    if (sizes.empty()) sizes = {{480, 800}, {1080, 1920}, {1170, 2532}};
    for (auto [w, h] : sizes) {
        bench::PlayFrame f = bench::BuildPlayFrame();
        web::CanvasPainter painter(argv[1], argv[2]);
        if (!painter.HasFonts()) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        Screen::SetWindow(w, h);
        DrawList list;
        const std::vector<OverlayCard> none;
        int frame = 0;
        for (int i = 0; i < 10; ++i) {  // pictures resampled to their steady sizes
            bench::Animate(f, ++frame);
            BuildDrawList(list);
            painter.Draw(list, none);
        }
        std::vector<double> ms;
        for (int i = 0; i < 200; ++i) {
            bench::Animate(f, ++frame);
            BuildDrawList(list);
            const auto t0 = std::chrono::steady_clock::now();
            painter.Draw(list, none);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%dx%d busy play frame: median %.2f ms, p95 %.2f ms (%zu frames)\n", w, h,
                    ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.size());
    }
    return 0;
}
