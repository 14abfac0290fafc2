// The browser's canvas painter on the busy play frame (bench/PlayFrame.h) at phone sizes,
// beside the desktop's software painter on the same frames. Each frame moves: two columns
// fall, the effects grow and turn. bench/canvas/canvas-wasm.sh runs the same frames built for
// the browser under node.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PlayFrame.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/Offscreen.h"
#include "platform/web/CanvasPainter.h"

namespace velmora {
namespace {

void BM_CanvasPlayFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    bench::PlayFrame f = bench::BuildPlayFrame();
    std::string why;
    auto files = sdl::FindFonts(&why);
    if (!files) {
        state.SkipWithError(why.c_str());
        return;
    }
    web::CanvasPainter painter(files->regular, files->bold);
    Screen::SetWindow(w, h);
    DrawList list;
    const std::vector<OverlayCard> none;
    int frame = 0;
    for (int i = 0; i < 10; ++i) {  // pictures resampled to their steady sizes
        bench::Animate(f, ++frame);
        BuildDrawList(list);
        painter.Draw(list, none);
    }
    long drawn = 0;
    double damaged = 0;
    for (auto _ : state) {
        bench::Animate(f, ++frame);
        BuildDrawList(list);
        drawn += painter.Draw(list, none);
        for (const soft::Rect& r : painter.Damage()) damaged += double(r.w) * double(r.h);
    }
    state.counters["drawn%"] = 100.0 * double(drawn) / double(state.iterations());
    // how much of the canvas the frames changed (and the page has to put on screen)
    state.counters["redrawn%"] =
        100.0 * damaged / (double(w) * double(h) * double(state.iterations()));
    state.counters["kept"] = double(painter.CachedItems());  // items copied from the still front
    state.counters["MB"] = double(painter.HeldBytes()) / double(1 << 20);
}
BENCHMARK(BM_CanvasPlayFrame)
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->Args({1170, 2532})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The desktop's software painter on the same frames (it redraws only what changed).
void BM_DesktopPlayFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    bench::PlayFrame f = bench::BuildPlayFrame();
    sdl::Offscreen off(w, h);
    if (!off.LoadFonts()) {
        state.SkipWithError(off.error().c_str());
        return;
    }
    int frame = 0;
    for (int i = 0; i < 10; ++i) {
        bench::Animate(f, ++frame);
        off.Render();
    }
    for (auto _ : state) {
        bench::Animate(f, ++frame);
        off.Render();
    }
    state.counters["redrawn%"] = 100.0 * double(off.RedrawnPixels()) / (double(w) * double(h));
}
BENCHMARK(BM_DesktopPlayFrame)
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->Args({1170, 2532})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace velmora
