// The board's hot paths: the move search on its worst case (a full board with no move,
// every cell visited) and a whole first fill of 63 cells with its move checks.
#include <benchmark/benchmark.h>

#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/Supporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextResources.h"
#include "platform/headless/Headless.h"
#include "play/PLayerInfo.h"
#include "scenes/PlayScene.h"

namespace velmora {
namespace {

std::string FullMap() {
    std::string s;
    for (int r = 0; r < 9; ++r) s += "1,1,1,1,1,1,1\n";
    return s;
}

// A play scene on a full board of plain cells, past its level start.
struct PlayBoard {
    PlayBoard() {
        Engine::Reset();
        Log::SetEcho(false);
        Random::Seed(7);
        SettingsStore::Install(SettingsStore::Open(":memory:"));
        Headless::Init(480, 800);
        RegisterPlayScene();
        TextResources::Override("Maps/7", FullMap());
        PLayerInfo::MODE = 1;
        PLayerInfo::MapPlayer = PLayerInfo::DefaultRecord(7);
        Engine::Get().LoadSceneNow("PlayScene");
        Headless::Advance(1.6f);
    }
    ~PlayBoard() {
        Engine::Reset();
        TextResources::ClearOverrides();
        SettingsStore::Install(nullptr);
    }
};

void BM_IsNoMoreMove_FullBoardNoMove(benchmark::State& state) {
    PlayBoard board;
    // Colours in a pattern no swap can line up: rows alternate 0 2 0 2 ... and 3 4 3 4 ...
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) {
            JewelObj* j = JewelSpawner::spawn->At(x, y);
            j->jewel.JewelType = y % 2 == 0 ? (x % 2 == 0 ? 0 : 2) : (x % 2 == 0 ? 3 : 4);
        }
    if (Supporter::sp->isNoMoreMove()) {
        state.SkipWithError("the pattern offers a move");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Supporter::sp->isNoMoreMove());
}
BENCHMARK(BM_IsNoMoreMove_FullBoardNoMove)->Unit(benchmark::kMicrosecond);

void BM_FirstFill63(benchmark::State& state) {
    PlayBoard board;
    JewelSpawner& sp = *JewelSpawner::spawn;
    const BoardGrid<int> map = GribManager::cell->Map;
    for (auto _ : state) {
        GribManager::iCountReCreate = 0;
        sp.JewelMapCreate(map);
        state.PauseTiming();
        // The next fill starts from an empty board; the objects go at the end of a frame.
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 9; ++y)
                if (JewelObj* j = sp.At(x, y)) {
                    Destroy(&j->gameObject());
                    sp.Unregister(x, y);
                }
        Engine::Get().Frame(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFill63)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
