// The simulator's speed: whole arcade levels played by the greedy bot, headless, against the
// clock they would take a player. The counter "x_real_time" is game seconds per CPU second;
// the bar is 1000 (one 270 s level in 0.27 s of CPU), the aim 5000.
#include <benchmark/benchmark.h>

#include <ostream>
#include <vector>

#include "velmora-sim/Bot.h"
#include "velmora-sim/Simulator.h"

namespace {

using velmora::sim::BotOptions;
using velmora::sim::PlayArcade;
using velmora::sim::Simulator;

// One game per iteration, from a fresh engine to the win panel or the loss: what the balance
// run pays per game. Levels from the easy start, the middle and the end of the map.
void BM_GreedyLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    std::ostream quiet(nullptr);
    double gameSeconds = 0;
    std::uint64_t seed = 1;
    int wins = 0, games = 0;
    for (auto _ : state) {
        Simulator sim(quiet, seed);
        sim.StartArcade(level);
        BotOptions o;
        o.seed = seed++;
        const auto r = PlayArcade(sim, level, o);
        gameSeconds += sim.GameSeconds();
        wins += r.won;
        ++games;
    }
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_level"] = gameSeconds / double(games);
    state.counters["won"] = double(wins) / double(games);
}
BENCHMARK(BM_GreedyLevel)
    ->Arg(7)
    ->Arg(137)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A level that runs the whole clock out: a board without mission cells never brings the star,
// so the bot plays until the clock is gone, declines the revive offer and loses. It thinks
// 2 s per move here; at its usual pace the time jewels it makes refill the clock faster than
// it runs down.
void BM_GreedyTimeOut(benchmark::State& state) {
    std::ostream quiet(nullptr);
    double gameSeconds = 0;
    std::uint64_t seed = 1;
    int games = 0, wins = 0;
    std::vector<int> codes(63, 1);
    for (auto _ : state) {
        Simulator sim(quiet, seed);
        sim.SetMapCodes(codes);
        sim.StartArcade(300);
        BotOptions o;
        o.seed = seed++;
        o.pause = 2.0;
        const auto r = PlayArcade(sim, 300, o);
        gameSeconds += sim.GameSeconds();
        wins += r.won;
        ++games;
    }
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s_per_level"] = gameSeconds / double(games);
    state.counters["won"] = double(wins) / double(games);
}
BENCHMARK(BM_GreedyTimeOut)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
