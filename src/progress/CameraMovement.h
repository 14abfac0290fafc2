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

    static constexpr float MAX_LASTPOS = 172.79f;
    static constexpr float ANCHOR_BASE = 9047.0f;  // the container's anchored y at camera y 0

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
    void OnDestroy() override;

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
};

}  // namespace velmora
