/*
 * Measures time as seconds from a fixed root on the device's local clock and works out each
 * reminder's delay from the stored first-launch count. That stored text is also the first-launch
 * marker: once it is non-empty, SetNotificationOffline returns early. It has to be written before
 * SetNotificationEvent runs, which reads it back as its zero point. Without a notifier nothing is
 * planned or cancelled, yet the settings are still written.
 */
#include "services/NotificationSchedule.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "services/ServiceAccess.h"

namespace velmora {

namespace {

// Text that does not begin with a number, empty text included, gives 0, because from_chars then
// leaves the value untouched.
std::int64_t ParseSeconds(const std::string& text) {
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void Plan(const LocalNotification& notification) {
    if (auto* notifier = service_access::Notifier()) notifier->Schedule(notification);
}

}  // namespace

// One and a half seconds into 2 January 2021 gives 86401.5; without a device service the result is
// 0.
double NotificationSchedule::SecondsSinceRoot() {
    auto* device = service_access::Device();
    if (!device) return 0.0;
    const LocalClock now = device->Now();
    return static_cast<double>(CivilSeconds(now.local) - CivilSeconds(rootTime)) +
           now.millisecond / 1000.0;
}

LocalNotification NotificationSchedule::Make(int id, double delaySeconds, std::string_view message,
                                             std::string_view ticker) {
    LocalNotification n;
    n.id = id;
    n.delaySeconds = delaySeconds;
    n.title = "VELMORA";
    n.message = std::string(message);
    n.ticker = std::string(ticker);
    n.sound = true;
    n.vibrate = true;
    n.lights = true;
    n.smallIcon = "heart";
    n.smallIconColor = {0.0f, 0.5f, 0.0f, 1.0f};
    n.largeIcon = "app_icon";
    return n;
}

void NotificationSchedule::SetNotificationOffline() {
    auto& store = SettingsStore::Get();
    if (!store.GetString(KEY_FIRST_TIME).empty()) return;
    const auto initTime = static_cast<std::int32_t>(static_cast<std::int64_t>(SecondsSinceRoot()));
    Log::Line("--------------------------> Init Time: " + std::to_string(initTime));
    store.SetString(KEY_FIRST_TIME, std::to_string(initTime));
    store.Flush();
    Plan(Make(THANKS_ID, THANKS_DELAY, "Thank you! Installing is successful!", "Thanks"));
    SetNotificationEvent();
}

void NotificationSchedule::SetNotificationEvent() {
    auto& store = SettingsStore::Get();
    store.SetString(KEY_NOTIF, "ON");
    // The stored count has lost its fraction: a first launch at 500.7 stores "500", so elapsed
    // starts near 0.7 and day 1 is planned about 86399.3 seconds ahead.
    const double elapsed =
        SecondsSinceRoot() - static_cast<double>(ParseSeconds(store.GetString(KEY_FIRST_TIME)));
    for (int i = 0; i < static_cast<int>(arrDayShow.size()); ++i) {
        const double due = arrDayShow[i] * SECONDS_PER_DAY;
        if (elapsed >= due) continue;  // that day is already behind us
        const auto message =
            arrStrMessage[Random::Range(0, static_cast<int>(arrStrMessage.size()))];
        const auto ticker = arrStrTicker[Random::Range(0, static_cast<int>(arrStrTicker.size()))];
        // The index serves as the id, 0 to 29, which keeps clear of THANKS_ID.
        Plan(Make(i, due - elapsed, message, ticker));
        Log::Line("notification -----------------------> " + std::to_string(arrDayShow[i]));
    }
}

void NotificationSchedule::NotificationCancelAll() {
    if (auto* notifier = service_access::Notifier()) notifier->CancelAll();
}

}  // namespace velmora
