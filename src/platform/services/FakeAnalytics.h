#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"

namespace velmora {

// Analytics for tests: keeps every accepted call, in order, for the test to read.
class FakeAnalytics : public Analytics {
  public:
    struct Event {
        std::string name;
        EventParams params;
    };
    struct Property {
        std::string name;
        std::string value;
    };
    struct ProgressionCall {
        ProgressionStatus status = ProgressionStatus::Start;
        std::vector<std::string> names;
        std::optional<int> score;
    };

    int initializeCalls = 0;
    std::vector<Event> events;
    std::vector<Property> properties;
    std::vector<ProgressionCall> progressions;
    std::vector<std::string> designs;

    // The newest value set for a user property, or nullopt.
    std::optional<std::string> LastProperty(const std::string& name) const;

    bool Initialize() override;
    bool LogEvent(const std::string& name, const EventParams& params) override;
    bool SetUserProperty(const std::string& name, const std::string& value) override;
    bool Progression(ProgressionStatus status, const std::vector<std::string>& names,
                     std::optional<int> score = std::nullopt) override;
    bool Design(const std::string& eventId) override;
};

}  // namespace velmora
