#include "scenes/AccessibilitySetup.h"

#include "platform/input/FocusRing.h"
#include "play/KeyboardPlay.h"
#include "progress/CameraMovement.h"
#include "progress/Map.h"
#include "progress/MapContainer.h"
#include "scenes/ComfortEffects.h"

namespace velmora {

namespace {
// Scrolls the map so that the camera stands on the focused level, as a drag would.
void RevealOnMap(Vec3 world) {
    CameraMovement* cam = CameraMovement::mcamera;
    if (!cam || !cam->container || cam->distance == 0) return;
    cam->container->velocity = 0;
    cam->container->SetAnchoredY(CameraMovement::ANCHOR_BASE - world.y / cam->distance);
}
}  // namespace

void InstallAccessibility() {
    ComfortEffects::Install();
    KeyboardPlay::Install();
    FocusRing::worldTargets = [](const GameObject& o) { return o.Get<Map>() != nullptr; };
    FocusRing::revealWorld = RevealOnMap;
}

}  // namespace velmora
