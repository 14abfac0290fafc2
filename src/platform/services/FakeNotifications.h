#pragma once
#include <vector>

#include "platform/services/Notifications.h"

namespace velmora {

// The notification scheduler for tests: keeps what is planned, in the order planned.
class FakeNotifications : public Notifications {
  public:
    std::vector<LocalNotification> planned;  // a repeated id replaces its earlier entry
    int scheduleCalls = 0;
    int cancelAllCalls = 0;

    const LocalNotification* Find(int id) const;

    bool Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
};

}  // namespace velmora
