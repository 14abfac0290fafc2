#include "play/glass.h"

#include "platform/render/Animation.h"

namespace velmora {

void glass::Awake() {
    if (!amin) amin = gameObject().Get<Animator>();
}

void glass::LateUpdate() {
    // The flash is over once its clip has played: switch it off until the next match.
    if (amin && amin->enabled && !amin->IsPlaying()) {
        DisableAnimator();
        gameObject().SetActive(false);
    }
}

void glass::DisableAnimator() {
    if (amin) amin->enabled = false;
}

}  // namespace velmora
