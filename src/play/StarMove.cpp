/*
 * Moves its object towards a world-space target, each axis on its own at constant speed. Start's
 * sequence turns following on after one second; from then Update refreshes the target each frame
 * before stepping, until the clip's end event hides the object and sets the mode back to idle.
 */
#include "play/StarMove.h"

#include <cmath>

#include "board/GribManager.h"
#include "jewels/JewelObj.h"
#include "jewels/JewelSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "play/GameController.h"

namespace velmora {

void StarMove::Awake() {
    // The entry clip "StarEffect" calls this when it has played: the star shows then.
    OnEvent("OnFinished", [this] { OnFinished(); });
}

void StarMove::Start() {
    StartSequence(IEStart());
}

Seq StarMove::IEStart() {
    // Until the mode changes, the target is the world origin.
    X = 0;
    Y = 0;
    co_await Wait(1.0f);
    activedModel = 1;
    co_await Wait(0.75f);
}

void StarMove::Update() {
    if (activedModel == 1) {
        GameController* gc = GameController::action;
        JewelSpawner* sp = JewelSpawner::spawn;
        if (gc && gc->JewelStar && sp) {
            const JewelObj* star = gc->JewelStar.get();
            if (GameObject* o = sp->JewelGrib(star->X(), star->Y()).get()) {
                Vec3 w = o->WorldPosition();
                X = w.x;
                Y = w.y;
            }
        }
    } else if (activedModel == 2) {
        if (GribManager* gm = GribManager::cell)
            if (GameObject* m = gm->arrObjMaskCell(3, 4).get()) {
                Vec3 w = m->WorldPosition();
                X = w.x;
                Y = w.y;
            }
    }
    Vec3 p = gameObject().WorldPosition();
    const float step = SPEED * Time::smoothDeltaTime;
    // A target of -1 means the axis has nowhere to go. At 60 frames a second a step is 0.1, so
    // from 0 to 1 it walks to about 0.9, then snaps. The snap window spans 0.3 units in total; a
    // longer step could jump over it and swing back and forth.
    auto approach = [&](float& pos, float& target) {
        if (target == -1.0f) return;
        if (std::fabs(pos - target) < 0.15f) {
            pos = target;
            target = -1.0f;
        } else {
            pos += pos < target ? step : -step;
        }
    };
    approach(p.x, X);
    approach(p.y, Y);
    gameObject().SetWorldPosition(p);
}

void StarMove::OnFinished() {
    if (GameObject* star = Engine::Get().Find("JewelStar"))
        if (GameObject* first = star->Child(0)) first->SetActive(true);
    gameObject().SetActive(false);
    activedModel = 0;
}

}  // namespace velmora
