/*
 * Counts the yes presses in the settings and lets the new count choose between the in-app review
 * and the store page. The count is stored before either route is tried, so a press counts even
 * when the ad object or the device service is absent.
 */
#include "services/RatePrompt.h"

#include <climits>

#include "audio/SoundController.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/System.h"
#include "play/PLayerInfo.h"
#include "services/AdmobManager.h"
#include "services/ServiceAccess.h"

namespace velmora {

int RatePrompt::RateCount() {
    return SettingsStore::Get().GetInt(KEY_RATE_COUNT, 0);
}

int RatePrompt::CurrentLevel() {
    return PLayerInfo::MapPlayer ? PLayerInfo::MapPlayer->Level : 0;
}

void RatePrompt::Yes(AnalyticsEvents::RateScreen screen) {
    if (SoundController::Sound) SoundController::Sound->Click();
    // Adding 1 to INT_MAX would be undefined; staying there keeps the count above 1, on the store
    // page route.
    const int count = RateCount() < INT_MAX ? RateCount() + 1 : INT_MAX;  // saturates
    SettingsStore::Get().SetInt(KEY_RATE_COUNT, count);
    if (count > 1) {
        AnalyticsEvents::RateClicked(screen, false, CurrentLevel());
        if (auto* device = service_access::Device())
            device->OpenUrl(StorePageUrl(device->PackageId()));
    } else {
        if (AdmobManager::Instance) AdmobManager::Instance->ShowRateInApp();
        AnalyticsEvents::RateClicked(screen, true, CurrentLevel());
    }
}

}  // namespace velmora
