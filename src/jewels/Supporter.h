#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progress/StoreKeys.h"

namespace velmora {

class CompactBoard;
class JewelObj;
class UiText;

// Finds one swap that would make a line (the hint), runs that search every 5 s of a quiet
// board, and spends the level's small budget of hints.
class Supporter : public Behaviour {
  public:
    static inline Supporter* sp = nullptr;
    // Written by the pause panel's hint switch: 1 the quiet board shows its hint, 0 not.
    static constexpr const char* KEY_USE_HINT = store_keys::USE_HINT.data();

    bool isNomove = false;
    Vec2 AvaiableMove[2];
    Handle<JewelObj> AvaiableObj[2];
    float SP_DELAY = 5.0f;
    std::vector<Vec2> vtmplist;
    JewelObj* obj = nullptr;
    int m_iHintTime = 2;
    UiText* textHint = nullptr;
    GameObject* objRequestHintTable = nullptr;
    GameObject* btnNo1 = nullptr;
    GameObject* btnYes1 = nullptr;
    GameObject* btnClose1 = nullptr;
    GameObject* btnOK2 = nullptr;
    GameObject* ObjImgContent = nullptr;
    GameObject* ObjImgSuccess = nullptr;
    GameObject* ObjImgSkiped = nullptr;
    GameObject* ObjImgFalse = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // True when a move exists (despite the name); refreshes the hint pair and isNomove.
    bool isNoMoreMove();
    JewelObj* MoveChecker(int x, int y, JewelObj* obj);
    const std::vector<Vec2>& getListPos(int x, int y);
    void PlaySuggestionAnim();
    void StopSuggestionAnim();
    // The periodic search's own showing of the pair it found, when the hint switch is on.
    void ShowAutomaticHint();
    void showRequestHintTimeTable();
    void ShowVexaAdsToGetHintTime();
    void WatchVideoSuccessful();
    void showResultNotifVexaAds_False();
    void closeRequestHintTable();
    void updateHintText();

  private:
    // Shows the stored pair (wiggle and arrows); false when there is none.
    bool ShowPair();
    // The board as the search sees it, read once per search.
    static void Read(CompactBoard& b);
};

}  // namespace velmora
