// Start-up cost of the procedural art: painting the pictures and synthesising the
// sounds. Run: build/<dir>/bench/art_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <string>

#include "art/Art.h"
#include "art/Sounds.h"

namespace {

using velmora::PictureBank;
using velmora::SoundBank;
namespace art = velmora::art;

// What has to be ready before the first frame: the splash.
void BM_PaintEssentials(benchmark::State& state) {
    for (auto _ : state) {
        PictureBank bank;
        art::PaintEssentials(bank);
        benchmark::DoNotOptimize(bank.Count());
    }
}
BENCHMARK(BM_PaintEssentials)->Unit(benchmark::kMillisecond);

// Every picture, on the calling thread or spread over worker threads.
void BM_PaintAll(benchmark::State& state) {
    int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PictureBank bank;
        art::PaintAll(bank, threads);
        benchmark::DoNotOptimize(bank.Count());
    }
}
BENCHMARK(BM_PaintAll)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each group alone, to see where the time goes.
void BM_PaintGroup(benchmark::State& state) {
    int g = static_cast<int>(state.range(0));
    std::string label;
    for (auto _ : state) {
        auto pics = art::PaintGroup(g);
        if (label.empty()) label = std::string(art::GroupName(g)) + ": " + pics.front().name;
        benchmark::DoNotOptimize(pics.data());
    }
    state.SetLabel(label);
}
BENCHMARK(BM_PaintGroup)->DenseRange(0, art::GroupCount() - 1)->Unit(benchmark::kMillisecond);

void BM_SynthEffects(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank;
        art::SynthEffects(bank);
        benchmark::DoNotOptimize(bank.Count());
    }
}
BENCHMARK(BM_SynthEffects)->Unit(benchmark::kMillisecond);

// Every clip, on the calling thread or on worker threads.
void BM_SynthAll(benchmark::State& state) {
    int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SoundBank bank;
        art::SynthAll(bank, threads);
        benchmark::DoNotOptimize(bank.Count());
    }
}
BENCHMARK(BM_SynthAll)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SynthMusic(benchmark::State& state) {
    auto name = art::kMusic[state.range(0)];
    for (auto _ : state) {
        auto clip = art::SynthClip(name);
        benchmark::DoNotOptimize(clip.samples.data());
    }
    state.SetLabel(std::string(name));
}
BENCHMARK(BM_SynthMusic)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
