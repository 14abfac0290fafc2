/*
 * Joins jewel lists for the line scans and moves jewel objects on screen. IEDrop runs over many
 * frames, so it holds handles and tests them again after its waits. The MoveTo overloads fill in a
 * start point and depth and end in one PlayStraightMove call.
 */
#include "jewels/Ulti.h"

#include <memory>

#include "jewels/JewelObj.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Animation.h"

namespace velmora {

// With l1 = [b, a], bonus c and l2 = [d, e] the result is [a, b, c, d, e], so two scans that walk
// outward from c join into one run in board order.
JewelList Ulti::ListPlus(const JewelList& l1, const JewelList& l2, JewelObj* bonus) {
    JewelList out;
    out.reserve(l1.size() + l2.size() + 1);
    for (auto it = l1.rbegin(); it != l1.rend(); ++it) out.push_back(*it);
    if (bonus) out.push_back(bonus);
    for (JewelObj* j : l2) out.push_back(j);
    return out;
}

Seq Ulti::IEDrop(Handle<GameObject> obj, Vec2 NewPos, float speed) {
    if (!obj) co_return;
    Handle<JewelObj> jewel(obj->Get<JewelObj>());
    Handle<BoxCollider2D> touch(obj->Get<BoxCollider2D>());
    if (touch) touch->enabled = false;
    if (jewel) jewel->isMove = true;
    // The loop ends within 0.1 of the target height and the exact position is set after it, which
    // also corrects a long frame that overshoots.
    while (obj && obj->transform.localPosition.y > NewPos.y + 0.1f) {
        obj->transform.localPosition.y -= Time::smoothDeltaTime * speed;
        co_await NextFrame();
    }
    if (!obj) co_return;
    obj->transform.localPosition = Vec3(NewPos.x, NewPos.y, 0);
    // A jewel that a blast took while it fell has left the board: it lands, checks nothing.
    if (jewel && !jewel->IsRemoved()) {
        jewel->Bounce();
        jewel->RuleChecker();
    }
    co_await Wait(0.2f);
    if (!obj) co_return;
    // A removed jewel keeps its collider off, so it cannot be touched again.
    if (touch && !(jewel && jewel->IsRemoved())) touch->enabled = true;
    if (jewel) jewel->isMove = false;
}

void Ulti::MoveTo(GameObject* obj, Vec2 NewPos, float duration) {
    if (!obj) return;
    Vec3 p = obj->transform.localPosition;
    MoveTo(obj, p, NewPos, duration, p.z);
}

void Ulti::MoveTo(GameObject* obj, Vec2 NewPos, float duration, float z) {
    if (!obj) return;
    MoveTo(obj, obj->transform.localPosition, NewPos, duration, z);
}

void Ulti::MoveTo(GameObject* obj, Vec3 startpos, Vec2 NewPos, float duration, float z) {
    if (obj) PlayStraightMove(*obj, startpos, NewPos, duration, z);
}

}  // namespace velmora
