/*
 * Ties a praise image's visibility to its clip: Awake registers the end handler once, and each
 * enabling starts the clip.
 */
#include "level/GratzControl.h"

#include "platform/render/Animation.h"

namespace velmora {

void GratzControl::Awake() {
    OnEvent("OnFinished", [this] { OnFinished(); });
}

void GratzControl::OnEnable() {
    if (auto* a = gameObject().Get<Animator>(); a && a->HasClip(CLIP)) a->Play(CLIP);
}

void GratzControl::OnFinished() {
    gameObject().SetActive(false);
}

}  // namespace velmora
