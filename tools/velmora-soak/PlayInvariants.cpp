#include "PlayInvariants.h"

#include <set>

#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "level/Timer.h"
#include "play/EffectSpawner.h"
#include "play/GameController.h"
#include "play/PLayerInfo.h"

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
                if (!obj && !j) continue;
                if (!obj || !j)
                    return "jewel grids disagree at " + Cell(x, y) + ": only one holds a jewel";
                if (&j->gameObject() != obj)
                    return "jewel grids disagree at " + Cell(x, y) + ": different jewels";
                if (int(j->jewel.JewelPosition.x) != x || int(j->jewel.JewelPosition.y) != y ||
                    j->jewel.JewelPosition.x != float(x) || j->jewel.JewelPosition.y != float(y))
                    return "jewel at " + Cell(x, y) + " says it is at " +
                           Cell(int(j->jewel.JewelPosition.x), int(j->jewel.JewelPosition.y));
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
    if (const Timer* t = Timer::timer)
        if (t->GameTime > Timer::MAX_TIME)
            return "GameTime is " + std::to_string(t->GameTime) + ", over " +
                   std::to_string(Timer::MAX_TIME);
    return std::nullopt;
}

}  // namespace velmora::soak
