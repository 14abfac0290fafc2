/*
 * Keeps analytics calls in memory instead of sending them. The event, property, progression and
 * design calls first run their names through the shared problem checks. A non-empty problem is
 * logged through Refused and the call returns false with nothing stored; otherwise the call is
 * appended to its list. Initialize only counts, and the other calls do not depend on it.
 */
#include "platform/services/FakeAnalytics.h"

#include "platform/core/Log.h"

namespace velmora {
namespace {

bool Refused(const std::string& problem) {
    Log::Line("Analytics: " + problem);
    return false;
}

}  // namespace

std::optional<std::string> FakeAnalytics::LastProperty(const std::string& name) const {
    // SetUserProperty appends without replacing, so the search runs from the back: after "1" then
    // "2" for one name, this returns "2".
    for (auto it = properties.rbegin(); it != properties.rend(); ++it) {
        if (it->name == name) return it->value;
    }
    return std::nullopt;
}

bool FakeAnalytics::Initialize() {
    ++initializeCalls;
    return true;
}

bool FakeAnalytics::LogEvent(const std::string& name, const EventParams& params) {
    if (auto p = AnalyticsNameProblem("event", name); !p.empty()) return Refused(p);
    events.push_back({name, params});
    return true;
}

bool FakeAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (auto p = AnalyticsNameProblem("user property", name); !p.empty()) return Refused(p);
    properties.push_back({name, value});
    return true;
}

bool FakeAnalytics::Progression(ProgressionStatus status, const std::vector<std::string>& names,
                                std::optional<int> score) {
    if (auto p = ProgressionProblem(names); !p.empty()) return Refused(p);
    progressions.push_back({status, names, score});
    return true;
}

bool FakeAnalytics::Design(const std::string& eventId) {
    if (auto p = AnalyticsNameProblem("design event", eventId); !p.empty()) return Refused(p);
    designs.push_back(eventId);
    return true;
}

}  // namespace velmora
