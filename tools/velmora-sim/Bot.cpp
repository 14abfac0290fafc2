#include "velmora-sim/Bot.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "jewels/SpawnController.h"
#include "jewels/Supporter.h"
#include "level/Timer.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "velmora-sim/BoardModel.h"
#include "velmora-sim/Simulator.h"

namespace velmora::sim {

namespace {

// The bot's own random source, so that its choices never draw from the game's.
class BotRandom {
  public:
    explicit BotRandom(std::uint64_t seed) : state_(seed ^ 0x5DEECE66Dull) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) / double(1ull << 53); }
    int Below(int n) { return n > 0 ? int(Next() % std::uint64_t(n)) : 0; }

  private:
    std::uint64_t state_;
};

// A player moves once the jewels have come to rest: nothing falls, no refill or removal is
// pending, and the board takes touches. The move check that follows a refill is not waited
// for; a player would not know about it. Without `full` the jewels themselves are not
// visited: cheap enough for every frame of the think time, whose first and last frames
// look at everything.
bool ReadyForMove(bool full) {
    const GameController* gc = GameController::action;
    const JewelSpawner* sp = JewelSpawner::spawn;
    if (!gc || !sp || gc->GameState != PLAYING || !gc->isAllowMoveJewel) return false;
    if (gc->NoSelect && gc->NoSelect->activeInHierarchy()) return false;
    if (sp->m_bIsRespawning) return false;
    if (gc->drop && (gc->drop->enabled || gc->drop->RunningSequences())) return false;
    if (gc->RunningSequences()) return false;
    if (!full) return true;
    if (sp->CheckIsJewelsMoving()) return false;
    if (sp->JewelParent)
        for (const auto& child : sp->JewelParent->children())
            if (const JewelObj* j = child->Get<JewelObj>(); j && j->RunningSequences())
                return false;
    return true;
}

// What an impatient player waits for: only that the board takes touches at all.
bool BoardTakesTouches() {
    const GameController* gc = GameController::action;
    const JewelSpawner* sp = JewelSpawner::spawn;
    if (!gc || !sp || gc->GameState != PLAYING || !gc->isAllowMoveJewel) return false;
    if (gc->NoSelect && gc->NoSelect->activeInHierarchy()) return false;
    return !sp->m_bIsRespawning;
}

bool Shown(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// Panels that ask something of the player and that the bot answers at once. Looked up
// through the scene's own fields, since this runs every frame.
bool AnswerPanels(Simulator& sim) {
    const Timer* t = Timer::timer;
    if (!t) return false;
    const char* press = Shown(t->HelpUI)                                             ? "help_close"
                        : Shown(t->objRatePopup)                                     ? "rate_close"
                        : Shown(t->ReviveMenuUI)                                     ? "revive_no"
                        : Supporter::sp && Shown(Supporter::sp->objRequestHintTable) ? "hint_close"
                                                                                     : nullptr;
    // After a win in this run a tip card opens with the next level and holds it (the level
    // waits, paused, until it is read): looked up only then, the scene walk is not free.
    const GameController* gc = GameController::action;
    if (!press && gc && gc->GameState == PAUSE && Simulator::ButtonShown("tips_ok"))
        press = "tips_ok";
    return press && sim.Press(press);
}

}  // namespace

GameResult PlayArcade(Simulator& sim, int level, const BotOptions& options) {
    GameResult r;
    r.level = level;
    BotRandom rng(options.seed);
    const std::int64_t start = sim.FrameCount();
    std::int64_t endFrame = -1;
    bool nomoveShown = false;
    int thinkFrames =
        -1;  // frames until the next move once the board is ready; -1 not yet counting
    // A generous end: the clock, the revive offer, the win sequence; a stuck game stops here.
    const std::int64_t limit = start + std::int64_t(60 * 420);

    while (sim.FrameCount() < limit) {
        const GameController* gc = GameController::action;
        const Timer* t = Timer::timer;
        if (!gc || !t) break;
        if (GribManager::iCountReCreate > 30 ||
            (PLayerInfo::MapPlayer && PLayerInfo::MapPlayer->Level != level)) {
            r.unplayable = true;
            break;
        }
        if (t->Nomove) {
            const bool shown = t->Nomove->activeSelf();
            if (shown && !nomoveShown) ++r.reshuffles;
            nomoveShown = shown;
        }
        if (endFrame < 0 &&
            (Shown(t->objTxLevelComplete) || gc->GameState == WIN || gc->GameState == LOST)) {
            endFrame = sim.FrameCount();
            // The win stops the clock; later stages turn what is left into points.
            if (gc->GameState != LOST) r.clockLeft = double(t->GameTime);
        }
        if (gc->GameState == LOST) break;
        if (gc->GameState == WIN && Shown(t->WinUI)) {
            r.won = true;
            break;
        }
        if (AnswerPanels(sim)) continue;
        const bool ready = options.impatient ? BoardTakesTouches() : ReadyForMove(thinkFrames <= 0);
        if (!ready) {
            thinkFrames = -1;
            sim.Frames(1);
            continue;
        }
        if (thinkFrames < 0)
            thinkFrames = int(std::lround(60.0 * options.pause * (0.75 + 0.5 * rng.Unit())));
        if (thinkFrames > 0) {
            --thinkFrames;
            sim.Frames(1);
            continue;
        }
        thinkFrames = -1;
        const BoardModel board = ReadBoardModel();
        std::vector<Swap> best;
        double bestScore = -std::numeric_limits<double>::infinity();
        for (Swap s : CandidateDrags(board)) {
            const SwapGain g = Weigh(board, s);
            if (!g.accepted) continue;
            const double score = options.kind == BotOptions::Kind::Random ? 0.0 : g.Score();
            if (score > bestScore + 1e-9) {
                bestScore = score;
                best.clear();
            }
            if (std::fabs(score - bestScore) <= 1e-9) best.push_back(s);
        }
        if (best.empty()) {
            // Nothing to do until the game reshuffles the board.
            sim.Frames(1);
            continue;
        }
        const Swap s = best[size_t(rng.Below(int(best.size())))];
        const int x1 = s.from % BoardModel::W, y1 = s.from / BoardModel::W;
        const int x2 = s.to % BoardModel::W, y2 = s.to / BoardModel::W;
        if (options.impatient && rng.Below(2) == 0) {
            sim.Tap(x1, y1);
            sim.Frames(1 + rng.Below(20));
            sim.Tap(x2, y2);
        } else {
            sim.Drag(x1, y1, x2, y2);
        }
        ++r.moves;
        // An accepted swap changes both cells at once (the records move before the pictures).
        const BoardModel after = ReadBoardModel();
        if (after.type[s.from] == board.type[s.from] && after.type[s.to] == board.type[s.to])
            ++r.refused;
    }
    // The win panel is shown; the stars and the score are final.
    if (endFrame < 0) endFrame = sim.FrameCount();
    r.timeUsed = double(endFrame - start) / 60.0;
    r.frames = sim.FrameCount() - start;
    if (PLayerInfo::Info) r.score = PLayerInfo::Info->Score;
    if (r.won && PLayerInfo::MapPlayer) r.stars = PLayerInfo::MapPlayer->Stars;
    if (!r.won) r.clockLeft = 0;
    return r;
}

std::string FormatResult(const GameResult& r, int game) {
    char buf[200];
    std::snprintf(
        buf, sizeof buf,
        "level %d game %d won %d stars %d score %d time %.1f moves %d reshuffles %d refused %d%s",
        r.level, game, r.won ? 1 : 0, r.stars, r.score, r.timeUsed, r.moves, r.reshuffles,
        r.refused, r.unplayable ? " unplayable" : "");
    return buf;
}

}  // namespace velmora::sim
