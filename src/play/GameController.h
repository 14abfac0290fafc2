#pragma once
#include <string>
#include <vector>

#include "jewels/JewelObj.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "play/GameState.h"

namespace velmora {

class SpawnController;

// The play controller: starts the level, reads the touches, keeps the selection, decides
// what a swap does, resolves lines into removals and specials, fires the specials'
// effects and keeps the missions and the star.
class GameController : public Behaviour {
  public:
    static inline GameController* action = nullptr;
    static inline float DROP_SPEED = 12.0f;  // cells per second
    static inline float DROP_DELAY = 0.4f;   // refill countdown, seconds

    int GameState = PLAYING;
    int CellNotEmpty = 0;
    int m_iCellCount_Type1 = 0, m_iCellCount_Type2 = 0, m_iCellCount_Type3 = 0;
    int m_iCellCountCur_Type1 = 0, m_iCellCountCur_Type2 = 0, m_iCellCountCur_Type3 = 0;
    GameObject* Selector = nullptr;
    SpawnController* drop = nullptr;
    GameObject* NoSelect = nullptr;
    Handle<JewelObj> JewelStar;
    bool isStar = false;
    bool isShowStar = false;
    bool isAddPower = false;
    JewelObj* JewelScript = nullptr;
    Handle<GameObject> Pointer;
    Handle<GameObject> Selected;
    bool isAllowMoveJewel = true;
    bool m_bBoardReady = false;  // the level start has opened the board
    bool ishold = false;
    std::vector<GameObject*> m_arrObjCellMission;  // missions 1, 2, 3
    std::vector<Vec3> listPosFireArrow;
    std::vector<Vec3> listPosPDestroy;
    std::vector<Handle<JewelObj>> listObjExpNow;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- level start and input ------------------------------------------------------------
    Seq LevelStart();
    void JewelSelecter();
    GameObject* JewelTouchChecker(Vec2 mouseposition);
    bool DistanceChecker(GameObject* obj1, GameObject* obj2);
    void EnableSelector(Vec3 pos);
    // A selected jewel that starts to fall is no longer selected: it cannot be swapped until
    // it has landed.
    void DropSelection(const GameObject* jewel);
    void DisableSelector();
    void DisbaleMoveJewel();
    void EnableMoveJewel();
    void backpress();
    void SwapJewelPosition(GameObject* jewel1, GameObject* jewel2);

    // --- match resolution -----------------------------------------------------------------
    void RuleChecker(GameObject* obj1, GameObject* obj2);
    void JewelProcess(const JewelList& list1, const JewelList& list2, GameObject* obj1,
                      GameObject* obj2);
    void JewelProcess(const JewelList& list1, GameObject* obj1);
    bool ListProcess(const JewelList& list, GameObject* obj, GameObject* obj1, int type);
    static std::string CheckListShape(const JewelList& pList);
    void DestroyJewel(const JewelList& list);
    void ReGroup(const JewelList& list, int type, int power, Vec2 pos);
    Seq SpawnJewelPower(int type, int power, Vec2 pos);
    void AddBonusPower();
    void dropjewel();

    // --- special effects ------------------------------------------------------------------
    void PBoom(int x, int y);
    void PDestroyRow(int _x, int y);
    void PDestroyCollumn(int x, int _y);
    void PDestroyType(int type, Vec3 pos);
    Seq DestroyType(int type, Vec3 pos);
    void PBonusTime();
    Seq TimeInc();
    void PBoomThunder(int x, int y);
    void PType8Boom(int type, Vec3 pos);
    void PType8Thunder(int type, Vec3 pos);
    void PType8Type8();
    Seq IEDestroyType8Boom();
    Seq IEDestroyType8Thunder();
    Seq IEPType8Type8();

    // --- missions and the star ------------------------------------------------------------
    void EnableShowMission();
    void UpdateCellCount(int iType, int iValue, float fTime);
    Seq IEUpdateCellCount(int iType, int iValue, float fTime);
    void CellRemoveEffect(int x, int y);
    void ShowStar();
    void WinChecker();
    void DestroyRandom();
    Vec2 posUnderStar();
    std::vector<Vec2> getListCellEffect();
    std::vector<Vec2> getListNotEmpty();
    void destroynotempty();

  private:
    void PairProcess(JewelObj* j1, JewelObj* j2, GameObject* obj1, GameObject* obj2);
    Seq IEDestroyListObjExpNow();
    Vec3 MaskWorldPosition(int x, int y) const;
    Vec2 starLastPosition_;  // where the star stood when it was collected
    static bool IsJewel(const GameObject* o);
    // The cell has a lock or ice over it.
    static bool Covered(Vec2 cell);
};

}  // namespace velmora
