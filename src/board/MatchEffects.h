#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace velmora {

// The effects the board and the jewels ask for as cells peel and jewels go. EffectSpawner
// (play/) is the one; it sits above them, so they reach it through this.
class MatchEffects {
  public:
    static inline MatchEffects* current = nullptr;  // the awake EffectSpawner, or none

    GameObject* JewelCrashParent = nullptr;
    Template prefExpEffCirle;
    std::vector<Template> arrPrefExpEffCrash;

    virtual ~MatchEffects() = default;

    virtual void ScoreInc(Vec3 pos) = 0;
    virtual void ContinueCombo() = 0;
    virtual void boom(Vec3 pos) = 0;
    virtual void FireArrow(Vec2 pos, bool c) = 0;
    virtual void Clock(GameObject* obj) = 0;
    virtual void IceCrash(Vec2 pos) = 0;
    virtual void LockCrash(Vec2 pos) = 0;
    virtual void ShowParticleStar(Vec3 pos) = 0;
    virtual void SpecialJewelEffect(GameObject* obj, bool bIsSetBoom) = 0;
    virtual void clockMove(Vec3 pos) = 0;
    // Runs StartAnimateIngredient on the effects' own object, so it ends with the scene.
    virtual void AnimateIngredient(Handle<GameObject> item, int iType, int iValue) = 0;
};

}  // namespace velmora
