/*
 * Moves the comfort settings between the settings store and a plain struct, holding the volumes to
 * 0..1 in both directions.
 */
#include "scenes/ComfortSettings.h"

#include <algorithm>

#include "platform/core/SettingsStore.h"

namespace velmora {

ComfortSettings ComfortSettings::Load() {
    auto& store = SettingsStore::Get();
    ComfortSettings s;
    // A stored 1.7 loads as 1.0. The switches read any number but 0 as on, though Save writes only
    // 0 or 1.
    s.musicVolume = std::clamp(store.GetFloat(kMusicVolume, 1.0f), 0.0f, 1.0f);
    s.soundVolume = std::clamp(store.GetFloat(kSoundVolume, 1.0f), 0.0f, 1.0f);
    s.reducedMotion = store.GetInt(kReducedMotion, 0) != 0;
    s.highContrast = store.GetInt(kHighContrast, 0) != 0;
    return s;
}

void ComfortSettings::Save() const {
    auto& store = SettingsStore::Get();
    store.SetFloat(kMusicVolume, std::clamp(musicVolume, 0.0f, 1.0f));
    store.SetFloat(kSoundVolume, std::clamp(soundVolume, 0.0f, 1.0f));
    store.SetInt(kReducedMotion, reducedMotion ? 1 : 0);
    store.SetInt(kHighContrast, highContrast ? 1 : 0);
    store.Flush();
}

}  // namespace velmora
