#include "level/PauseUI.h"

#include "level/LevelServices.h"

namespace velmora {

void PauseUI::OnEnable() {
    if (auto& f = LevelServices::Get().ShowBanner) f(false);
}

void PauseUI::OnDisable() {
    if (auto& f = LevelServices::Get().ShowBanner) f(true);
}

}  // namespace velmora
