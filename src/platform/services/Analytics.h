#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);

using EventParams = std::vector<std::pair<std::string, std::string>>;  // sent in this order

// Event analytics (events with text parameters, user properties) and progression
// analytics (level start / complete / fail, design events) behind one face. A call that
// is malformed is refused with a log line and false; nothing is sent for it.
class Analytics {
  public:
    virtual ~Analytics() = default;

    virtual bool Initialize() = 0;
    virtual bool LogEvent(const std::string& name, const EventParams& params) = 0;
    virtual bool SetUserProperty(const std::string& name, const std::string& value) = 0;
    // One to three progression names, from the widest to the narrowest.
    virtual bool Progression(ProgressionStatus status, const std::vector<std::string>& names,
                             std::optional<int> score = std::nullopt) = 0;
    // One identifier whose parts are joined by ':'.
    virtual bool Design(const std::string& eventId) = 0;
};

// Why a call is malformed, or empty when it is fine. Shared by every implementation so
// the fake refuses exactly what the real service refuses.
std::string AnalyticsNameProblem(const std::string& what, const std::string& name);
std::string ProgressionProblem(const std::vector<std::string>& names);

}  // namespace velmora
