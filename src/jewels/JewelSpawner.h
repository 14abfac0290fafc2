#pragma once
#include <vector>

#include "board/BoardGrid.h"
#include "board/BoardJewels.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace velmora {

class JewelObj;

// Owns the two jewel grids and creates every jewel: the first fill, the reshuffle, the
// refill's new jewels, the specials made from matched groups and the collectible star.
// The board reaches it as BoardJewels.
class JewelSpawner final : public Behaviour, public BoardJewels {
  public:
    static inline JewelSpawner* spawn = nullptr;

    BoardGrid<Handle<GameObject>> JewelGrib;
    BoardGrid<Handle<JewelObj>> JewelGribScript;
    GameObject* JewelParent = nullptr;  // local coordinates are board coordinates
    Template JewelObject;               // the plain jewel
    std::vector<int> JewelSprite;       // plain picture per colour 0-6
    std::vector<int> JewelSpriteBoom;   // bomb picture per colour
    std::vector<int> JewelSpriteArrow;  // [2t] row lightning, [2t + 1] column lightning
    Template JewelColor;                // the magic jewel
    Template Star;                      // the collectible star (JewelType 99)
    GameObject* StarEffect = nullptr;
    bool m_bIsRespawning = false;
    std::vector<Handle<JewelObj>> listSpecialJewel;
    // Cells promised to a special that a regrouped line is turning into: the number of
    // specials due in each. Nothing may fill such a cell before its special stands there.
    BoardGrid<int> SpecialDue;

    void Awake() override;
    void OnDestroy() override;

    void JewelMapCreate(const BoardGrid<int>& Map) override;
    GameObject* RJewelInstantiate(int x, int y);
    int randomjewel(int x, int y);
    void RemakeGrib();
    void EnableAllJewel() override;
    Seq Respawn();
    GameObject* JewelInstantiate(int x, int y);
    GameObject* SpawnJewelPower(int type, int power, Vec3 pos);
    void SpawnStar(Vec2 pos);
    Seq IECallCheckWin();
    std::vector<JewelObj*> GetListSpecialJewels() const;
    bool CheckJewelBelongList(const JewelObj* jewelObj) const;
    bool CheckIsJewelsMoving() const;

    // The highest locked row of column x, or 0 when it has no lock: nothing is created
    // below it by the first fill or a reshuffle.
    static int TopmostLock(int x);
    // The number of colours new plain jewels are drawn from: 6 arcade, 7 classic.
    static int ColourCount();
    // Puts a jewel into both grids at (x, y).
    void Register(int x, int y, JewelObj* j);
    void Unregister(int x, int y);
    JewelObj* At(int x, int y) const;
    void RuleCheckerAt(int x, int y) override;
    bool IsSpecialDue(int x, int y) const;
    bool AnySpecialDue() const;
    // The highest row of column x that nothing may be dropped past: a lock, or a cell whose
    // special is due; -1 when there is none.
    int TopmostBlock(int x) const;

  private:
    JewelObj* MakeJewel(const Template& tpl, int x, int y);
};

}  // namespace velmora
