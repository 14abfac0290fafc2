// The world map: every frame of the 500-button build, and a frame of scrolling once built,
// both with the scene drawn by the software renderer at 480 x 800 (a slower path than the
// window's GPU renderer, so the figures are an upper bound).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "art/Art.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/Headless.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/sdl/Offscreen.h"
#include "progress/DataLoader.h"
#include "scenes/MapScene.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

struct MapWorld {
    sdl::Offscreen screen{480, 800};
    explicit MapWorld(bool draw) {
        Engine::Reset();
        Log::SetEcho(false);
        SettingsStore::Install(SettingsStore::Open(":memory:"));
        Headless::Init(480, 800);
        art::PaintAll(PictureBank::Get());
        screen.LoadFonts();
        Engine::Get().SetRenderer(draw && screen.ok() ? &screen : nullptr);
        RegisterMapScene();
    }
    ~MapWorld() {
        Engine::Get().SetRenderer(nullptr);
        Engine::Reset();
        SettingsStore::Install(nullptr);
    }
};

// One iteration is a whole map start: the scene load and every frame up to the end of the
// build. The counters give the slowest frame and the mean frame of the 100 building frames.
void MapBuild(benchmark::State& state, bool draw) {
    MapWorld world(draw);
    // A first, untimed start uploads the pictures to the renderer, as the loading screen
    // does in the game.
    Engine::Get().LoadSceneNow("MapScene");
    while (!(DataLoader::Data && DataLoader::Data->Built())) Engine::Get().Frame(1.0f / 60);
    double worst = 0, sum = 0;
    int frames = 0;
    for (auto _ : state) {
        Engine::Get().LoadSceneNow("MapScene");
        while (!(DataLoader::Data && DataLoader::Data->Built())) {
            auto t0 = Clock::now();
            Engine::Get().Frame(1.0f / 60);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            worst = std::max(worst, ms);
            sum += ms;
            ++frames;
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = sum / std::max(frames, 1);
}
void BM_MapBuildFrames(benchmark::State& s) {
    MapBuild(s, false);
}
void BM_MapBuildFramesDrawn(benchmark::State& s) {
    MapBuild(s, true);
}
BENCHMARK(BM_MapBuildFrames)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MapBuildFramesDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

// One iteration is the scene load itself: the camera, the landscape and road, the popup and
// the loading panel (the buttons come after, over 100 frames).
void BM_MapSceneLoad(benchmark::State& state) {
    MapWorld world(false);
    for (auto _ : state) Engine::Get().LoadSceneNow("MapScene");
}
BENCHMARK(BM_MapSceneLoad)->Unit(benchmark::kMillisecond);

// One iteration is one frame of the finger dragging the built map.
void MapScroll(benchmark::State& state, bool draw) {
    MapWorld world(draw);
    Engine::Get().LoadSceneNow("MapScene");
    while (!(DataLoader::Data && DataLoader::Data->Built())) Engine::Get().Frame(1.0f / 60);
    Vec2 px{240, 600};
    Headless::Press(Camera::main()->ScreenToWorldPoint(px).xy());
    Engine::Get().Frame(1.0f / 60);
    float dir = -6;
    for (auto _ : state) {
        px.y += dir;
        if (px.y < 150 || px.y > 650) dir = -dir;
        Input::PushMove(px);
        Engine::Get().Frame(1.0f / 60);
    }
}
void BM_MapScrollFrame(benchmark::State& s) {
    MapScroll(s, false);
}
void BM_MapScrollFrameDrawn(benchmark::State& s) {
    MapScroll(s, true);
}
BENCHMARK(BM_MapScrollFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapScrollFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
