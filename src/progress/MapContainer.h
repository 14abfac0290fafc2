#pragma once
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"

namespace velmora {

// The map's scroll container: the finger drags it (with inertia after release) and the mouse
// wheel steps it; its vertical anchored position drives the camera. It reads the finger
// itself instead of being a canvas widget, because a drag may start on a level button, which
// must still get its own touch down.
class MapContainer : public Behaviour {
  public:
    float anchoredY = 0;
    float minY = -1e9f, maxY = 1e9f;
    float dragSlop = 12;  // canvas units a press may wander before it scrolls
    // A phone's list: the glide after a flick keeps 13.5 % of its speed after one second
    // (so it runs half a second's worth of the release speed), and the release speed is the
    // finger's over its last tenth of a second, whatever the frames in between lasted.
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float velocityWindow = 0.1f;      // seconds of finger track the release speed is taken from
    float maxSpeed = 4000;            // canvas units per second (five screens)
    float wheelStep = 80;             // canvas units per wheel notch
    float velocity = 0;               // canvas units per second, while gliding
    // While any of these covers is shown the map takes no drag and no wheel.
    std::vector<Handle<GameObject>> covers;
    std::function<void()> onValueChanged;  // every change of anchoredY

    void SetAnchoredY(float y);
    void Update() override;
    bool Dragging() const { return dragging_; }

  private:
    bool Covered() const;
    bool pressing_ = false;
    bool dragging_ = false;
    float pressY_ = 0, lastY_ = 0;
    struct Sample {
        double t;
        float y;
    };
    std::vector<Sample> track_;  // the finger's recent positions while dragging
    float ReleaseSpeed() const;
};

}  // namespace velmora
