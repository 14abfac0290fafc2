#include "jewels/NoMoreMoveController.h"

#include "board/GribManager.h"
#include "board/LevelFlow.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelPlay.h"
#include "jewels/JewelSpawner.h"
#include "jewels/PauseProtocol.h"
#include "jewels/Supporter.h"
#include "platform/core/Time.h"
#include "progress/LevelChoice.h"

namespace velmora {

void NoMoreMoveController::Update() {
    DELAY -= Time::deltaTime;
    if (DELAY <= 0) {
        StartSequence(checkNomoremove());
        if (DELAY <= 0) enabled = false;
    }
}

Seq NoMoreMoveController::checkNomoremove() {
    JewelSpawner* sp = JewelSpawner::spawn;
    // Still falling, or play held with the gaps of a refill that made no jewels: look again
    // once they have landed and play is back (a paused board is not judged; in classic mode
    // that would lose the level for pausing).
    if ((sp && sp->CheckIsJewelsMoving()) || PauseProtocol::PlaySuspended()) {
        DELAY = 0.7f;
        enabled = true;
        co_return;
    }
    if (!Supporter::sp || Supporter::sp->isNoMoreMove()) co_return;
    if (LevelFlow::current && LevelFlow::current->NoSelect)
        LevelFlow::current->NoSelect->SetActive(true);
    if (LevelChoice::MODE == 1)
        StartSequence(ReSpawnGrib());
    else if (LevelFlow::current)
        LevelFlow::current->Lost();
}

Seq NoMoreMoveController::ReSpawnGrib() {
    if (LevelFlow::current && LevelFlow::current->Nomove)
        LevelFlow::current->Nomove->SetActive(true);
    // The clock stands until the new board is in; the reshuffle gives it back.
    PauseProtocol::HoldClock(JewelSpawner::spawn);
    co_await Wait(1.5f);
    if (JewelSpawner* sp = JewelSpawner::spawn) {
        const JewelObj* star = JewelPlay::current ? JewelPlay::current->JewelStar.get() : nullptr;
        for (int x = 0; x < BoardGrid<int>::W; ++x)
            for (int y = 0; y < BoardGrid<int>::H; ++y) {
                JewelObj* j = sp->At(x, y);
                if (j && j != star && j->jewel.JewelPower == 0) j->JewelDisable();
            }
    }
    co_await Wait(0.4f);
    if (JewelSpawner* sp = JewelSpawner::spawn) sp->StartSequence(sp->Respawn());
}

}  // namespace velmora
