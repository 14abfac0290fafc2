#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Ui.h"
#include "progress/MapContainer.h"
#include "progress/Player.h"

namespace velmora {

// The world map's camera: follows the scroll container, opens the level popup, puts the
// marker where the player last was, handles the back key and the map's rate trigger.
class CameraMovement : public Behaviour {
  public:
    static inline CameraMovement* mcamera = nullptr;
    // The level the marker glides to when the map is built; -1 none. Set by the win panel's
    // next button and kept for the rest of the run.
    static inline int StarPointMoveIndex = -1;
    static inline bool movement = false;  // the map scrolled during the current button touch
    static inline bool setstate = false;  // a touch that began on a level button is down

    // The camera's scroll range on the design 480 x 800 screen; "LASTPOS" is a camera height
    // within it. A shorter view widens the range (see ScrollRange) so the end buttons still fit.
    static constexpr float MAX_LASTPOS = 172.79f;
    static constexpr float ANCHOR_BASE = 9047.0f;  // the container's anchored y at camera y 0
    // World units the view keeps below the lowest button's centre and above the highest's:
    // the picture (0.325) and its star badge beneath it.
    static constexpr float BUTTON_REACH = 0.5f;

    MapContainer* container = nullptr;
    GameObject* PopUp = nullptr;      // 1-3 star images, 4 best score, 5 level number
    GameObject* StarPoint = nullptr;  // the marker; child 0 carries the clip "StarPoint"
    int star[2] = {-1, -1};           // [0] earned, [1] not earned
    UiImage* fade = nullptr;          // blocks touches while the popup is open
    GameObject* Rate = nullptr;       // the map's rate popup
    float distance = 0.0099901706f;   // world units per unit of anchored position
    bool isPopup = false;
    PlayerRef map;  // the record shown in the popup

    void Awake() override;
    void Start() override;
    void Update() override;
    // A window that changes shape has a new view height, and with it a new scroll range.
    void LateUpdate() override;
    void OnDestroy() override;

    struct Range {
        float lowest, highest;  // camera heights
    };
    // The camera heights between which the map scrolls, for a view that reaches `below` world
    // units under the camera and `above` over it, and a path whose buttons lie between heights
    // `pathBottom` and `pathTop`. Never narrower than the design's 0 ... MAX_LASTPOS, so on the
    // design screen and on taller ones the stored positions mean what they always have.
    static Range ScrollRange(float below, float above, float pathBottom, float pathTop);

    void setLastpos();
    void SetPoint();
    void CameraPosUpdate();
    void PopUpShow(PlayerRef _map);
    void ArcadeScene();
    void FreezeMap();
    void UnfreezeMap();
    Seq WaitShowRate();

    // "00": at least two digits.
    static std::string LevelText(int level);

  private:
    void FitScrollRange();
    Range range_{0, MAX_LASTPOS};
    float below_ = -1, above_ = -1;  // the view's reach the range was fitted to
    float pathBottom_ = 0, pathTop_ = 0;
};

}  // namespace velmora
