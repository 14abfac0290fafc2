#pragma once
#include <memory>
#include <string>
#include <vector>

#include "jewels/Jewel.h"
#include "platform/core/Behaviour.h"

namespace velmora {

class Sprite;
class Animator;
class BoxCollider2D;
class JewelObj;
struct Clip;

// An ordered list of jewels of one colour on one line, or on two lines crossing at one cell.
using JewelList = std::vector<JewelObj*>;

// The clips every jewel picture can play, built once by the scene (authoring data) and
// shared by all jewels.
struct JewelClips {
    std::vector<std::shared_ptr<const Clip>> clips;
};

// The behaviour on one jewel object: its record, the line scans, the cascade check, the
// removal sequences, the fall target and the picture's small animations.
class JewelObj : public Behaviour {
  public:
    static constexpr float DELAY = 0.2f;  // between the first and second step of a removal

    Jewel jewel;
    Sprite* render = nullptr;  // the picture, on the first child
    bool Checked = false;
    bool isMove = false;
    std::vector<Handle<GameObject>> m_arrObjArrow;  // hint marks, hidden by JewelStopSuggesttion
    std::shared_ptr<const JewelClips> clips;        // set by the template
    SequenceHandle fall;                            // the running fall, if any

    void Awake() override;

    // --- line scans ---------------------------------------------------------------------
    JewelList GetLeft(Vec2 Pos, int type) const;
    JewelList GetRight(Vec2 Pos, int type) const;
    JewelList GetTop(Vec2 Pos, int type) const;
    JewelList GetBot(Vec2 Pos, int type) const;
    JewelList GetRow(Vec2 Pos, int type, JewelObj* bonus) const;
    JewelList GetCollumn(Vec2 Pos, int type, JewelObj* bonus) const;
    JewelList getList();
    int getListcount();
    void RuleChecker();
    void listProcess(const JewelList& list);

    // --- removal ------------------------------------------------------------------------
    void Destroy();
    void ReGroup(Vec2 pos);
    void RemoveFromList(int x, int y);
    Seq _Destroy();
    Seq _ReGroup(Vec2 pos);
    void PowerProcess(int power);
    void JewelCrash();
    bool IsRemoved() const { return removed_; }
    // The star leaves the board by being collected, not by a removal.
    void MarkCollected() { removed_ = true; }

    // --- gravity ------------------------------------------------------------------------
    void getNewPosition();
    // Starts the fall to NewPos; a fall still running is replaced, so the picture never jumps.
    void StartFall(Vec2 NewPos);

    // --- animations ---------------------------------------------------------------------
    void Bounce();
    void SetBackAnimation(GameObject* Obj);
    void JewelEnable();
    void JewelDisable();
    void JewelSuggesttion();
    void JewelStopSuggesttion();
    // A jewel turned into a special by a magic combination glows before it goes off.
    void PlaySpecialClip() { PlayClip("ApplySpecialJewel"); }

    GameObject* Picture() const;  // the first child
    BoxCollider2D* TouchArea() const;
    Animator* PictureAnimator() const;
    // The picture's animation player, attached the first time the jewel animates: a board
    // thrown away by the first fill never pays for it.
    Animator* EnsurePictureAnimator();
    int X() const { return int(jewel.JewelPosition.x); }
    int Y() const { return int(jewel.JewelPosition.y); }

  private:
    void PlayClip(const std::string& name);
    // One directional scan: walk from Pos by (dx, dy) while the jewels match.
    void Scan(Vec2 Pos, int type, int dx, int dy, JewelList& out) const;
    bool removed_ = false;
};

}  // namespace velmora
