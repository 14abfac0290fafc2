#pragma once
#include <string>

namespace velmora {

struct NotificationColor {
    float r = 1, g = 1, b = 1, a = 1;
};

// One planned local notification, as the phone's scheduler takes it.
struct LocalNotification {
    int id = 0;               // planning the same id again replaces the earlier one
    double delaySeconds = 0;  // from now
    std::string title;
    std::string message;
    std::string ticker;  // the short text some phones show in the status bar
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string smallIcon;  // the scheduler's own icon name, e.g. "heart"
    NotificationColor smallIconColor;
    std::string largeIcon;  // an app picture name, e.g. "app_icon"
};

class Notifications {
  public:
    virtual ~Notifications() = default;
    // False (with a log line) when the notification cannot be planned.
    virtual bool Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
};

// Why a notification cannot be planned, or empty when it can.
std::string NotificationProblem(const LocalNotification& n);

}  // namespace velmora
