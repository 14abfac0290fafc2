// Drawing a play-like frame (bench/PlayFrame.h) with SDL's software renderer at 480 x 800.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "PlayFrame.h"
#include "platform/render/DrawList.h"
#include "platform/render/Ui.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Painter.h"

namespace velmora {
namespace {
using bench::AddImage;
using bench::Animate;
using bench::BuildPlayFrame;
using bench::PlayFrame;
namespace n = art::names;

void BM_PlayFrame(benchmark::State& state) {
    PlayFrame f = BuildPlayFrame();
    sdl::Offscreen off(480, 800);
    if (!off.LoadFonts()) {
        state.SkipWithError(off.error().c_str());
        return;
    }
    int frame = 0;
    for (int i = 0; i < 10; ++i) off.Render();  // pictures uploaded, steady sizes resampled
    for (auto _ : state) {
        Animate(f, ++frame);
        off.Render();
    }
    state.counters["textures"] = off.TextureCount();
    state.counters["kept"] = double(off.CachedItems());  // items copied in from the still front
    state.counters["redrawn%"] = 100.0 * double(off.RedrawnPixels()) / (480.0 * 800.0);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same frame when nothing of it can be kept from the last one (the background changes
// every frame, as when the whole screen scrolls): every item is drawn.
void BM_PlayFrameAllRedrawn(benchmark::State& state) {
    PlayFrame f = BuildPlayFrame();
    sdl::Offscreen off(480, 800);
    if (!off.LoadFonts()) {
        state.SkipWithError(off.error().c_str());
        return;
    }
    int frame = 0;
    for (int i = 0; i < 10; ++i) off.Render();
    for (auto _ : state) {
        Animate(f, ++frame);
        f.background->gameObject().transform.localPosition.x =
            float(frame % 50) / 68.0f;  // a pixel a frame
        off.Render();
    }
    state.counters["kept"] = double(off.CachedItems());
}
BENCHMARK(BM_PlayFrameAllRedrawn)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The play screen's red flash of a match: the whole screen under a fading picture, every item
// drawn again each frame.
void BM_FullScreenFlash(benchmark::State& state) {
    PlayFrame f = BuildPlayFrame();
    GameObject* canvas = GameObject::Create("FlashCanvas");
    canvas->AddComponent<Canvas>().sortingOrder = 20;
    UiImage& flash = AddImage(canvas, n::kFxRedGlass, {0, 0}, {480, 800});
    sdl::Offscreen off(480, 800);
    if (!off.LoadFonts()) {
        state.SkipWithError(off.error().c_str());
        return;
    }
    int frame = 0;
    for (int i = 0; i < 10; ++i) off.Render();
    for (auto _ : state) {
        Animate(f, ++frame);
        flash.color.a = 0.05f + 0.3f * float(frame % 24) / 24.0f;
        off.Render();
    }
}
BENCHMARK(BM_FullScreenFlash)->Unit(benchmark::kMillisecond)->Repetitions(5);

// What a still screen costs each time the loop looks at it: collect the list and fingerprint it.
void BM_StillScreenCheck(benchmark::State& state) {
    PlayFrame f = BuildPlayFrame();
    DrawList list;
    std::vector<OverlayCard> cards;
    for (auto _ : state) {
        BuildDrawList(list);
        benchmark::DoNotOptimize(sdl::Painter::Hash(list, cards));
    }
}
BENCHMARK(BM_StillScreenCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
