#pragma once
#include <vector>

#include "board/MatchEffects.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace velmora {

class UiText;
class UiImage;
class Animator;

// The keeper of the score display, the combo counter, the energy bar and the visual
// effects the rest of match play asks for. The board and the jewels reach it as
// MatchEffects, which also holds the crash prefabs they burst.
class EffectSpawner final : public Behaviour, public MatchEffects {
  public:
    static inline EffectSpawner* effect = nullptr;

    static constexpr float REFRESH_COMBO_TIME = 2.0f;  // the combo window
    static constexpr float BOOM_TIME = 0.5f;
    static constexpr float ICECRASH_TIME = 0.5f;
    static constexpr float SCORESHOW_TIME = 0.5f;
    static constexpr float THUNDER_TIME = 0.4f;
    static constexpr float FILEARROW_TIME = 0.4f;
    static constexpr float STARWIN_TIME = 1.0f;
    static constexpr float PARTICLESTAR_TIME = 1.5f;
    static constexpr float CLOCKMOVE_TIME = 1.3f;
    static constexpr int ENERGY_JEWELS = 21;  // scored jewels per bonus strike

    int ComboCount = 0;
    int m_iLastCombo = 0;
    float ComboCountdown = 0.0f;
    int ThunderCount = 0;
    float EnergyStack = 0.0f;
    bool isEnergyInc = false;
    float duration = 0.2f;  // score counting time
    UiText* Score = nullptr;
    UiText* level = nullptr;
    UiImage* Energy = nullptr;
    std::vector<GameObject*> arrGratzImage;
    std::vector<Template> EffectPrefabs;
    Template prefClock;
    Template prefCellMission;
    GameObject* ClockTargetPos = nullptr;
    GameObject* parent = nullptr;
    GameObject* objScreen = nullptr;
    Animator* redglass = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // --- score, combo, energy -------------------------------------------------------------
    void ScoreInc(Vec3 pos) override;
    void ComBoInc();
    void ContinueCombo() override;
    Seq ComboTick();
    void SetScore(int score);
    Seq CountTo(int target);
    void SetLevel(int lv);
    void ScoreEff(int score, Vec3 pos);
    void BonusEffect();
    void EnergyInc();
    Seq IEEnergyInc();

    // --- effects --------------------------------------------------------------------------
    void boom(Vec3 pos) override;
    void FireArrow(Vec2 pos, bool c) override;
    void Clock(GameObject* obj) override;
    void StarWinEffect(Vec3 pos);
    void IceCrash(Vec2 pos) override;
    void LockCrash(Vec2 pos) override;
    void MGE(Vec3 pos, Vec3 target);
    void MGE(Vec3 pos, Vec3 target, float z);
    void Thunder(Vec3 pos);
    void ShowParticleStar(Vec3 pos) override;
    void SpecialJewelEffect(GameObject* obj, bool bIsSetBoom) override;
    void clockMove(Vec3 pos) override;
    Seq StartAnimateIngredient(Handle<GameObject> item, int iType, int iValue);
    void AnimateIngredient(Handle<GameObject> item, int iType, int iValue) override;
    void glass();

  private:
    GameObject* Spawn(int index, GameObject* under, Vec3 worldPos, float lifetime);
    SequenceHandle counting_;
    SequenceHandle comboTick_;
};

}  // namespace velmora
