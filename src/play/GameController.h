#pragma once
#include <string>
#include <vector>

#include "jewels/JewelObj.h"
#include "jewels/JewelPlay.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace velmora {

// The play controller: starts the level, reads the touches, keeps the selection, decides
// what a swap does, resolves lines into removals and specials, fires the specials'
// effects and keeps the missions and the star. The board and the jewels reach it as
// BoardPlay and JewelPlay, which hold the state they read and set (GameState, the mission
// counts, the star, the refill).
class GameController final : public Behaviour, public JewelPlay {
  public:
    static inline GameController* action = nullptr;

    GameObject* Selector = nullptr;
    JewelObj* JewelScript = nullptr;
    Handle<GameObject> Pointer;
    Handle<GameObject> Selected;
    bool isAllowMoveJewel = true;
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
    void DropSelection(const GameObject* jewel) override;
    void DisableSelector();
    void DisbaleMoveJewel() override;
    void EnableMoveJewel() override;
    void backpress();
    void SwapJewelPosition(GameObject* jewel1, GameObject* jewel2);

    // --- match resolution -----------------------------------------------------------------
    void RuleChecker(GameObject* obj1, GameObject* obj2);
    void JewelProcess(const JewelList& list1, const JewelList& list2, GameObject* obj1,
                      GameObject* obj2);
    void JewelProcess(const JewelList& list1, GameObject* obj1) override;
    bool ListProcess(const JewelList& list, GameObject* obj, GameObject* obj1, int type);
    static std::string CheckListShape(const JewelList& pList);
    void DestroyJewel(const JewelList& list);
    void ReGroup(const JewelList& list, int type, int power, Vec2 pos);
    Seq SpawnJewelPower(int type, int power, Vec2 pos);
    void AddBonusPower() override;
    void dropjewel();

    // --- special effects ------------------------------------------------------------------
    void PBoom(int x, int y) override;
    void PDestroyRow(int _x, int y) override;
    void PDestroyCollumn(int x, int _y) override;
    void PDestroyType(int type, Vec3 pos) override;
    Seq DestroyType(int type, Vec3 pos);
    void PBonusTime() override;
    Seq TimeInc();
    void PBoomThunder(int x, int y);
    void PType8Boom(int type, Vec3 pos);
    void PType8Thunder(int type, Vec3 pos);
    void PType8Type8();
    Seq IEDestroyType8Boom();
    Seq IEDestroyType8Thunder();
    Seq IEPType8Type8();

    // --- missions and the star ------------------------------------------------------------
    void EnableShowMission() override;
    void UpdateCellCount(int iType, int iValue, float fTime);
    Seq IEUpdateCellCount(int iType, int iValue, float fTime);
    void CellRemoveEffect(int x, int y) override;
    void ShowStar() override;
    void WinChecker() override;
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
