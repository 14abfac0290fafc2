#include "jewels/SpawnController.h"

#include "board/CellObj.h"
#include "board/GribManager.h"
#include "board/MatchEffects.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelPlay.h"
#include "jewels/JewelSpawner.h"
#include "jewels/NoMoreMoveController.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "progress/LevelChoice.h"

namespace velmora {

void SpawnController::Update() {
    DELAY -= Time::deltaTime;
    // A special due in a cell comes first: the removals that made it restart this countdown
    // before it is placed, and a frame that ends both waits at once must not turn that round.
    if (DELAY <= 0 && JewelSpawner::spawn && JewelSpawner::spawn->AnySpecialDue()) return;
    if (DELAY <= 0) {
        StartSequence(DropAndSpawn());
        enabled = false;
    }
}

Seq SpawnController::DropAndSpawn() {
    Drop();
    co_await EndOfFrame();
    Spawn();
    ShowStar();
}

void SpawnController::Drop() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    if (!sp || !gm) return;
    // Lower rows first: every jewel finds the cells below it already settled.
    for (int y = 0; y < BoardGrid<int>::H; ++y)
        for (int x = 0; x < BoardGrid<int>::W; ++x) {
            JewelObj* j = sp->At(x, y);
            if (!j) continue;
            const CellObj* c = gm->GribCellObj(x, y).get();
            if (c && c->cell.CellEffect == CellEffects::LOCK) continue;
            j->getNewPosition();
        }
}

void SpawnController::Spawn() {
    JewelSpawner* sp = JewelSpawner::spawn;
    GribManager* gm = GribManager::cell;
    JewelPlay* gc = JewelPlay::current;
    if (sp && gm && gc) {
        for (int x = 0; x < BoardGrid<int>::W; ++x) {
            int k = 0;
            // Nothing is dropped past a lock, nor past a cell whose special is due: the
            // special comes down into what is below it with the next refill.
            const int start = sp->TopmostBlock(x) + 1;
            for (int y = start; y < BoardGrid<int>::H; ++y) {
                if (gc->GameState != PLAYING) continue;
                if (gm->Map(x, y) < 1 || sp->At(x, y)) continue;
                GameObject* o = sp->JewelInstantiate(x, y);
                JewelObj* j = o ? o->Get<JewelObj>() : nullptr;
                if (!j) continue;
                if (LevelChoice::MODE == 1 && Random::Value() > 0.99f) {
                    j->jewel.JewelPower = Power::TIME;
                    if (MatchEffects::current) MatchEffects::current->Clock(o);
                }
                // New jewels of a column stack up above the board and land bottom first.
                o->transform.localPosition.y = 10.0f + float(k);
                k += 1;
                j->StartFall(Vec2(float(x), float(y)));
                o->SetActive(true);
            }
        }
    }
    StartSequence(IEEnableCheckNoMoreMove());
}

bool SpawnController::GapsLeft() const {
    const JewelSpawner* sp = JewelSpawner::spawn;
    const GribManager* gm = GribManager::cell;
    if (!sp || !gm) return false;
    for (int x = 0; x < BoardGrid<int>::W; ++x)
        for (int y = sp->TopmostBlock(x) + 1; y < BoardGrid<int>::H; ++y)
            if (gm->Map(x, y) >= 1 && !sp->At(x, y)) return true;
    return false;
}

void SpawnController::RefillGapsLeft() {
    if (enabled || !GapsLeft()) return;
    DELAY = JewelPlay::DROP_DELAY;
    enabled = true;
    if (scriptNoMoreMoveC) {
        scriptNoMoreMoveC->DELAY = 0.7f;
        scriptNoMoreMoveC->enabled = true;
    }
}

Seq SpawnController::IEEnableCheckNoMoreMove() {
    co_await Wait(0.2f);
    if (scriptNoMoreMoveC) {
        scriptNoMoreMoveC->DELAY = 0.7f;
        scriptNoMoreMoveC->enabled = true;
    }
}

void SpawnController::ShowStar() {
    JewelPlay* gc = JewelPlay::current;
    if (!gc || !gc->isShowStar) return;
    gc->isShowStar = false;
    gc->ShowStar();
    if (gc->JewelStar) gc->isStar = true;
}

void SpawnController::BonusPower() {
    JewelPlay* gc = JewelPlay::current;
    if (!gc || !gc->isAddPower) return;
    gc->AddBonusPower();
    gc->isAddPower = false;
}

}  // namespace velmora
