#include "platform/services/Notifications.h"

#include <cmath>

namespace velmora {

std::string NotificationProblem(const LocalNotification& n) {
    if (!std::isfinite(n.delaySeconds) || n.delaySeconds < 0) return "delay must be zero or more";
    // Ten years: far beyond any reminder, and well inside the millisecond clock.
    if (n.delaySeconds > 10.0 * 365 * 86400) return "delay is too long";
    if (n.title.empty() && n.message.empty()) return "nothing to show";
    return {};
}

}  // namespace velmora
