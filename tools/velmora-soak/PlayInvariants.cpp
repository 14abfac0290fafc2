/*
 * Checks the play scene as it stands after a frame and returns the first broken rule in words, or
 * nothing. CheckPlayInvariants judges a single frame through the scene's global pointers and skips
 * each part whose pointer is null. PlayWatch::Check runs it first, then adds the rules that need
 * memory: the count of lost jewels, the scene being watched and whether its star has been seen.
 * Where jewels are drawn is compared with their cells only while the board is still.
 */
#include "PlayInvariants.h"

#include <cmath>
#include <set>

#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "level/Timer.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"
#include "velmora-sim/Simulator.h"

namespace velmora::soak {

namespace {

std::string Cell(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

std::optional<std::string> Negative(const char* name, double value) {
    if (value < 0) return std::string(name) + " is " + std::to_string(value);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckPlayInvariants() {
    using G = BoardGrid<int>;
    if (const JewelSpawner* sp = JewelSpawner::spawn) {
        const GribManager* board = GribManager::cell;
        std::set<const JewelObj*> seen;
        for (int x = 0; x < G::W; ++x)
            for (int y = 0; y < G::H; ++y) {
                const GameObject* obj = sp->JewelGrib(x, y).get();
                const JewelObj* j = sp->JewelGribScript(x, y).get();
                // Both empty is an ordinary empty cell; past this line, one without the other is a
                // fault.
                if (!obj && !j) continue;
                if (!obj || !j)
                    return "jewel grids disagree at " + Cell(x, y) + ": only one holds a jewel";
                if (&j->gameObject() != obj)
                    return "jewel grids disagree at " + Cell(x, y) + ": different jewels";
                // The float comparison catches a position between cells: 2.5 is cut to 2 by the
                // int cast and would pass for column 2.
                if (int(j->jewel.JewelPosition.x) != x || int(j->jewel.JewelPosition.y) != y ||
                    j->jewel.JewelPosition.x != float(x) || j->jewel.JewelPosition.y != float(y))
                    return "jewel at " + Cell(x, y) + " says it is at " +
                           Cell(int(j->jewel.JewelPosition.x), int(j->jewel.JewelPosition.y));
                // A cell whose Map value is below 1 is a hole. The map is consulted only once the
                // board is built.
                if (board && board->Built() && board->Map(x, y) < 1)
                    return "jewel in the hole at " + Cell(x, y);
                if (!seen.insert(j).second)
                    return "one jewel registered twice, again at " + Cell(x, y);
            }
    }
    if (const GameController* gc = GameController::action) {
        for (auto [name, v] : {std::pair{"CellNotEmpty", gc->CellNotEmpty},
                               {"m_iCellCount_Type1", gc->m_iCellCount_Type1},
                               {"m_iCellCount_Type2", gc->m_iCellCount_Type2},
                               {"m_iCellCount_Type3", gc->m_iCellCount_Type3},
                               {"m_iCellCountCur_Type1", gc->m_iCellCountCur_Type1},
                               {"m_iCellCountCur_Type2", gc->m_iCellCountCur_Type2},
                               {"m_iCellCountCur_Type3", gc->m_iCellCountCur_Type3}})
            if (auto bad = Negative(name, v)) return bad;
    }
    if (const EffectSpawner* fx = EffectSpawner::effect) {
        if (auto bad = Negative("ComboCount", fx->ComboCount)) return bad;
        if (auto bad = Negative("ThunderCount", fx->ThunderCount)) return bad;
        if (auto bad = Negative("EnergyStack", fx->EnergyStack)) return bad;
    }
    if (const PLayerInfo* info = PLayerInfo::Info)
        if (auto bad = Negative("Score", info->Score)) return bad;
    // Only the upper limit is checked here, and exactly MAX_TIME still passes.
    if (const Timer* t = Timer::timer)
        if (t->GameTime > Timer::MAX_TIME)
            return "GameTime is " + std::to_string(t->GameTime) + ", over " +
                   std::to_string(Timer::MAX_TIME);
    return std::nullopt;
}

namespace {

std::string Describe(int type, int power, int x, int y) {
    return "jewel of colour " + std::to_string(type) + " power " + std::to_string(power) + " at " +
           Cell(x, y);
}

// Searches the whole subtree, as the playing Animator may sit on a child or deeper. A disabled one
// does not count.
bool Animating(const GameObject& o) {
    if (const Animator* a = o.Get<Animator>(); a && a->enabled && a->IsPlaying()) return true;
    for (const auto& c : o.children())
        if (Animating(*c)) return true;
    return false;
}

// A jewel at rest stands on its cell: the object at its JewelPosition, the picture on the
// object, the touch area around it.
std::optional<std::string> OffItsCell(const JewelObj& j, int x, int y) {
    const GameObject& o = j.gameObject();
    const Vec3 at = o.transform.localPosition;
    // Leaves room for float error: 3.0005 passes for column 3 and 3.002 does not.
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    if (!near(at.x, float(x)) || !near(at.y, float(y)))
        return "still " + Describe(j.jewel.JewelType, j.jewel.JewelPower, x, y) + " is drawn at (" +
               std::to_string(at.x) + "," + std::to_string(at.y) + ")";
    // The picture's position is relative to the jewel object, so it must be near 0,0 whatever the
    // cell. A jewel without a child skips this.
    if (const GameObject* pic = o.Child(0)) {
        const Vec3 p = pic->transform.localPosition;
        if (!near(p.x, 0) || !near(p.y, 0))
            return "still " + Describe(j.jewel.JewelType, j.jewel.JewelPower, x, y) +
                   " has its picture off by (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                   ")";
    }
    if (const BoxCollider2D* touch = o.Get<BoxCollider2D>(); touch && touch->offset != Vec2(0, 0))
        return "still " + Describe(j.jewel.JewelType, j.jewel.JewelPower, x, y) +
               " has its touch area off its cell";
    return std::nullopt;
}

}  // namespace

// Starts from the present count, so jewels lost before this watch began are not reported.
PlayWatch::PlayWatch() : lost_(JewelObj::lostJewels) {}

std::optional<std::string> PlayWatch::Check() {
    if (auto bad = CheckPlayInvariants()) return bad;
    // lost_ is brought up to date before returning, so a loss is reported once and not again on
    // every later frame.
    if (JewelObj::lostJewels != lost_) {
        lost_ = JewelObj::lostJewels;
        return "a jewel went away without its removal: " + JewelObj::lastLost;
    }
    GameController* gc = GameController::action;
    const JewelSpawner* sp = JewelSpawner::spawn;
    // Without this reset, a star seen in the last scene would make the new one fail until its own
    // star is placed.
    if (!gc || !sp || gc != scene_.get()) {
        // A new play scene (or none): its star has not been placed yet.
        scene_ = Handle<GameController>(gc);
        starPlaced_ = false;
        if (!gc || !sp) return std::nullopt;
    }
    // Set once and kept for the scene: from then on a null JewelStar before the win is a fault,
    // while earlier it only means the star is yet to come.
    if (gc->JewelStar) starPlaced_ = true;
    // Either sign of a win lifts the star rule, so the star may leave before GameState turns to
    // WIN.
    const bool won = gc->GameState == WIN || (Timer::timer && Timer::timer->IsWinning());
    if (starPlaced_ && !won) {
        const JewelObj* star = gc->JewelStar.get();
        if (!star || !sp->CheckJewelBelongList(star))
            return std::string("the star left the board before the win");
    }

    // A falling or sliding jewel is rightly off its cell, so drawn positions are left alone until
    // the board is quiet.
    if (sim::Simulator::BoardQuiet() && sp->JewelParent) {
        // One playing picture puts off the comparison for the whole board; a later call on a still
        // frame makes it.
        for (const auto& child : sp->JewelParent->children())
            if (Animating(*child)) return std::nullopt;  // a picture still on its way
        for (int x = 0; x < BoardGrid<int>::W; ++x)
            for (int y = 0; y < BoardGrid<int>::H; ++y)
                if (const JewelObj* j = sp->At(x, y))
                    if (auto bad = OffItsCell(*j, x, y)) return bad;
    }
    return std::nullopt;
}

}  // namespace velmora::soak
