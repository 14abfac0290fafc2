/*
 * Awake makes sure the shared level record exists, falling back to level 1 when none was chosen,
 * and copies its background number out. Start relies on that non-null record to feed the level to
 * the effects and the label.
 */
#include "play/PLayerInfo.h"

#include <string>

#include "platform/render/Ui.h"
#include "play/EffectSpawner.h"

namespace velmora {

PlayerRef PLayerInfo::DefaultRecord(int level) {
    auto p = std::make_shared<Player>();
    p->Level = level;
    p->Name = std::to_string(level);
    p->Locked = false;
    return p;
}

void PLayerInfo::Awake() {
    Info = this;
    if (!MapPlayer) MapPlayer = DefaultRecord(1);
    BACKGROUND = MapPlayer->Background;
}

void PLayerInfo::Start() {
    Score = 0;
    if (EffectSpawner::effect) {
        EffectSpawner::effect->SetLevel(MapPlayer->Level);
        EffectSpawner::effect->SetScore(Score);
    }
    if (textlv) textlv->text = std::to_string(MapPlayer->Level);
}

void PLayerInfo::OnDestroy() {
    if (Info == this) Info = nullptr;
}

}  // namespace velmora
