#pragma once
#include "jewels/JewelObj.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

namespace velmora {

class GameObject;

// The list join of the line scans and the motions used across the game.
class Ulti {
  public:
    // l1 reversed, then bonus (when given), then l2 in order.
    static JewelList ListPlus(const JewelList& l1, const JewelList& l2, JewelObj* bonus);
    // The fall of one jewel object to NewPos at `speed` cells per second, then its landing.
    static Seq IEDrop(Handle<GameObject> obj, Vec2 NewPos, float speed);
    // Straight moves of the local position (purely visual; no record changes).
    static void MoveTo(GameObject* obj, Vec2 NewPos, float duration);
    static void MoveTo(GameObject* obj, Vec2 NewPos, float duration, float z);
    static void MoveTo(GameObject* obj, Vec3 startpos, Vec2 NewPos, float duration, float z);
};

}  // namespace velmora
