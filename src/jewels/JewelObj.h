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

// How a jewel left the board. Only its removal scores a jewel and fires its power; the other
// ways out are the reshuffle, the star taking the cell of a plain jewel, and the star's own
// collection. A jewel object that goes away with none of them set was lost.
enum class JewelExit : unsigned char { None, Removal, Reshuffle, StarEntry, Collected };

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
    int hintArrowPicture = -1;                      // set by the template: an arrow pointing right
    int hintArrowOrder = 0;                         // drawn over the jewels and their covers
    std::shared_ptr<const JewelClips> clips;        // set by the template
    SequenceHandle fall;                            // the running fall, if any

    // Jewels that went away with no way out set (see JewelExit) since the program started,
    // and the last of them in words: always 0 and empty unless a rule lost a jewel.
    static inline long long lostJewels = 0;
    static inline std::string lastLost;

    void Awake() override;
    void OnDestroy() override;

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
    bool IsRemoved() const { return exit_ != JewelExit::None; }
    JewelExit Exit() const { return exit_; }
    // The star leaves the board by being collected, not by a removal; the reshuffle and the
    // star's entry take jewels off without one.
    void MarkCollected() { exit_ = JewelExit::Collected; }
    void MarkLeaving(JewelExit how) { exit_ = how; }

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
    // The hint's arrow on this jewel, pointing at the neighbouring cell `towards` it would be
    // swapped into; hidden again by JewelStopSuggesttion.
    void ShowHintArrow(Vec2 towards);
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
    JewelExit exit_ = JewelExit::None;
};

}  // namespace velmora
