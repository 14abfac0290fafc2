/*
 * Plans notifications in a plain vector, counting refused Schedule calls as well as accepted ones.
 */
#include "platform/services/FakeNotifications.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace velmora {

const LocalNotification* FakeNotifications::Find(int id) const {
    for (auto& n : planned) {
        if (n.id == id) return &n;
    }
    return nullptr;
}

bool FakeNotifications::Schedule(const LocalNotification& n) {
    ++scheduleCalls;
    if (auto problem = NotificationProblem(n); !problem.empty()) {
        Log::Line("Notifications: cannot plan " + std::to_string(n.id) + ": " + problem);
        return false;
    }
    // Erasing before appending keeps one entry per id and moves a replanned id to the end: 1, 2, 1
    // leaves 2, 1.
    planned.erase(
        std::remove_if(planned.begin(), planned.end(), [&](auto& p) { return p.id == n.id; }),
        planned.end());
    planned.push_back(n);
    return true;
}

void FakeNotifications::CancelAll() {
    ++cancelAllCalls;
    planned.clear();
}

}  // namespace velmora
