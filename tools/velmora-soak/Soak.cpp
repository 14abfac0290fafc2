#include "Soak.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "PlayInvariants.h"
#include "SplitMix.h"
#include "platform/core/Engine.h"
#include "play/PLayerInfo.h"
#include "velmora-sim/Bot.h"
#include "velmora-sim/Simulator.h"

namespace velmora::soak {

int RunSoak(int levels, std::uint64_t seed, double pause, std::ostream& out) {
    std::ostringstream quiet;  // the simulator's own prints are not wanted here
    sim::Simulator sim(quiet, seed);
    SplitMix rng(seed);

    std::string broken;
    PlayWatch watch;
    std::int64_t checked = 0;
    int highestLevel = 0;  // of the game under way (classic level-ups)
    Engine::Get().AddLateFrameHook([&] {
        ++checked;
        if (PLayerInfo::MapPlayer)
            highestLevel = std::max(highestLevel, PLayerInfo::MapPlayer->Level);
        if (!broken.empty()) return;
        if (auto bad = watch.Check())
            broken = *bad + " (frame " + std::to_string(sim.FrameCount()) + ")";
    });

    int played = 0, arcade = 0, classic = 0, won = 0;
    int arcadeGames = 0, classicGames = 0;
    for (int game = 0; played < levels; ++game) {
        // A classic game runs through several levels: the mode behind goes next, so both
        // get about half of the levels. Each mode alternates greedy and random play.
        const bool isClassic = classic < arcade;
        const int nth = isClassic ? classicGames++ : arcadeGames++;
        sim::BotOptions options;
        options.kind = nth % 2 ? sim::BotOptions::Kind::Random : sim::BotOptions::Kind::Greedy;
        // The random player is also impatient: it swaps jewels that still fall or slide.
        options.impatient = options.kind == sim::BotOptions::Kind::Random;
        options.seed = rng.Next();
        options.pause = pause;
        const int level = isClassic ? 1 : 1 + rng.Below(500);
        highestLevel = 0;
        if (isClassic)
            sim.StartClassic(level);
        else
            sim.StartArcade(level);
        const sim::GameResult r = sim::PlayArcade(sim, level, options);
        const int reached = isClassic ? std::max(1, highestLevel - level + 1) : 1;
        played += reached;
        (isClassic ? classic : arcade) += reached;
        if (r.won && !isClassic) ++won;
        out << (isClassic ? "classic " : "arcade ")
            << (options.kind == sim::BotOptions::Kind::Random ? "random " : "greedy ")
            << sim::FormatResult(r, game + 1) << " levels " << reached << "\n";
        out.flush();
        if (!broken.empty()) {
            out << "soak: invariant broken in game " << game + 1 << ": " << broken << "\n";
            return 1;
        }
    }
    out << "soak: " << played << " levels (" << arcade << " arcade, " << classic << " classic), "
        << sim.FrameCount() << " frames, invariants checked after each of " << checked
        << " frames, all held; arcade games won " << won << "\n";
    return 0;
}

}  // namespace velmora::soak
