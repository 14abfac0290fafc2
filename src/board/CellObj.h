#pragma once
#include "board/Cell.h"
#include "platform/core/Behaviour.h"

namespace velmora {

class Sprite;
class Animator;

// The behaviour on one cell object: its record, its two pictures (the mission layer on the
// cell itself, the lock or ice overlay on its first child) and the peel animation.
class CellObj : public Behaviour {
  public:
    int CellCode = 0;  // the raw code of this position in the map file
    Cell cell;

    void Awake() override;

    // One jewel removed on this cell: peel one mission layer.
    void CelltypeProcess();
    // The cell's lock or ice breaks.
    void RemoveEffect();
    void SetSprite(int type);
    void setChilEffectSprite(int celleffect);
    void SetSpriteEvent();
    void runAnim();

  private:
    Sprite* OwnSprite() const;
    GameObject* Overlay() const;
};

}  // namespace velmora
