/*
 * Guarantees a level record and publishes Info on waking, then withdraws Info on destruction
 * unless another object has replaced it.
 */
#include "progress/PLayerInfo.h"

#include <string>

namespace velmora {

void PLayerInfo::Awake() {
    Info = this;
    if (!MapPlayer) MapPlayer = std::make_shared<Player>();
    BACKGROUND = MapPlayer->Background;
}

void PLayerInfo::Start() {
    Score = 0;
    if (textlv) textlv->text = std::to_string(MapPlayer->Level);
}

void PLayerInfo::OnDestroy() {
    if (Info == this) Info = nullptr;
}

}  // namespace velmora
