#pragma once
#include <array>
#include <string_view>

#include "platform/services/Notifications.h"
#include "platform/services/System.h"
#include "progress/StoreKeys.h"

namespace velmora {

// The reminders planned on the very first launch: a thank-you ten seconds later and thirty
// reminders over the next 196 days, all handed to the phone's scheduler at once. Later
// launches plan nothing; a full settings reset makes the next launch a first one again.
class NotificationSchedule {
  public:
    static constexpr std::string_view KEY_FIRST_TIME = store_keys::FIRST_TIME_OPEN_APP;
    static constexpr std::string_view KEY_NOTIF = store_keys::NOTIF;
    static constexpr int THANKS_ID = 99999;
    static constexpr double THANKS_DELAY = 10.0;  // seconds
    static constexpr double SECONDS_PER_DAY = 86400.0;

    // The fixed moment the first-launch time is counted from, on the device's local clock.
    static constexpr CivilTime rootTime{2021, 1, 1, 0, 0, 0};
    // Days after the first launch: 1, 3, then every week up to 28 weeks.
    static constexpr std::array<int, 30> arrDayShow = {
        1,  3,   7,   14,  21,  28,  35,  42,  49,  56,  63,  70,  77,  84,  91,
        98, 105, 112, 119, 126, 133, 140, 147, 154, 161, 168, 175, 182, 189, 196};
    static constexpr std::array<std::string_view, 3> arrStrTicker = {
        "The event challenge is open, come and start!", "Long time no see, do you remember me?",
        "One New Level is opened, relax your brain now!"};
    static constexpr std::array<std::string_view, 3> arrStrMessage = {
        "More rewards and levels are waiting for you to challenge.",
        "More than 1000 levels are waiting for you to adventure", "Let's come back and relax now"};

    // The loading screen's first step: plans everything on a first launch, else nothing.
    static void SetNotificationOffline();
    // The thirty reminders whose day is still ahead.
    static void SetNotificationEvent();
    // Cancels every notification the scheduler holds for the app.
    static void NotificationCancelAll();

    // Seconds (with fractions) from rootTime to now on the local clock.
    static double SecondsSinceRoot();
    // A notification with the settings every one of ours carries.
    static LocalNotification Make(int id, double delaySeconds, std::string_view message,
                                  std::string_view ticker);
};

}  // namespace velmora
