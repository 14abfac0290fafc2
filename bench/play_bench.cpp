// One headless frame of the play scene while the board is busy: a row is swept every 45
// frames (the refill waits for 0.4 s of quiet after the last removal), so jewels are always
// being removed, falling, refilling and cascading. The counters tell how busy it was.
#include <benchmark/benchmark.h>

#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextResources.h"
#include "platform/headless/Headless.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "scenes/PlayScene.h"

namespace velmora {
namespace {

void BM_PlayFrameBusyCascade(benchmark::State& state) {
    Engine::Reset();
    Log::SetEcho(false);
    Random::Seed(11);
    SettingsStore::Install(SettingsStore::Open(":memory:"));
    Headless::Init(480, 800);
    RegisterPlayScene();
    std::string map;
    for (int r = 0; r < 9; ++r) map += "1,1,1,1,1,1,1\n";
    TextResources::Override("Maps/7", map);
    PLayerInfo::MODE = 1;
    PLayerInfo::MapPlayer = PLayerInfo::DefaultRecord(7);
    Engine::Get().LoadSceneNow("PlayScene");
    Headless::Advance(1.6f);
    int frame = 0, falling = 0, frames = 0;
    for (auto _ : state) {
        if (frame++ % 45 == 0) GameController::action->PDestroyRow(-1, Random::Range(0, 9));
        Engine::Get().Frame(1.0f / 60);
        state.PauseTiming();
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                if (JewelObj* j = JewelSpawner::spawn->At(x, y); j && j->isMove) ++falling;
        ++frames;
        state.ResumeTiming();
    }
    state.counters["score"] = PLayerInfo::Info ? PLayerInfo::Info->Score : -1;
    state.counters["falling_per_frame"] = frames ? double(falling) / frames : 0;
    Engine::Reset();
    TextResources::ClearOverrides();
    SettingsStore::Install(nullptr);
}
BENCHMARK(BM_PlayFrameBusyCascade)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5);

}  // namespace
}  // namespace velmora
