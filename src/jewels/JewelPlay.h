#pragma once
#include "board/BoardPlay.h"
#include "jewels/JewelObj.h"
#include "platform/core/Math.h"

namespace velmora {

class GameObject;
class SpawnController;

// The match play as the jewels see it: a jewel that goes hands its line, its power and its
// cell to it, and the refill and the suspension of play read and set its state here.
// GameController (play/) is the one; it sits above the jewels, so they reach it through this.
class JewelPlay : public BoardPlay {
  public:
    static inline JewelPlay* current = nullptr;  // the awake GameController, or none
    static inline float DROP_SPEED = 12.0f;      // cells per second
    static inline float DROP_DELAY = 0.4f;       // refill countdown, seconds

    GameObject* NoSelect = nullptr;
    SpawnController* drop = nullptr;
    Handle<JewelObj> JewelStar;
    bool isStar = false;
    bool isAddPower = false;
    bool m_bBoardReady = false;  // the level start has opened the board

    virtual void DisbaleMoveJewel() = 0;
    virtual void EnableMoveJewel() = 0;
    // A selected jewel that starts to fall is no longer selected: it cannot be swapped until
    // it has landed.
    virtual void DropSelection(const GameObject* jewel) = 0;
    virtual void JewelProcess(const JewelList& list1, GameObject* obj1) = 0;
    virtual void AddBonusPower() = 0;
    virtual void PBoom(int x, int y) = 0;
    virtual void PDestroyRow(int _x, int y) = 0;
    virtual void PDestroyCollumn(int x, int _y) = 0;
    virtual void PDestroyType(int type, Vec3 pos) = 0;
    virtual void PBonusTime() = 0;
    virtual void CellRemoveEffect(int x, int y) = 0;
    virtual void ShowStar() = 0;
    virtual void WinChecker() = 0;
};

}  // namespace velmora
