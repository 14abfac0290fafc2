#pragma once
#include <memory>

#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/services/RecordsDb.h"

namespace velmora {

// Analytics on the desktop: every call is appended, with the time, to the analytics
// table of the local records so anyone can see what the game would have sent
// (tools/analytics-dump, or the sqlite3 command in docs/services.md).
class DesktopAnalytics : public Analytics {
  public:
    static constexpr int kMaxRecords = 20000;  // events kept in the record, newest

    explicit DesktopAnalytics(std::shared_ptr<RecordsDb> db, ClockFn clock = SystemClockMs,
                              int maxRecords = kMaxRecords);

    bool Initialize() override;
    bool LogEvent(const std::string& name, const EventParams& params) override;
    bool SetUserProperty(const std::string& name, const std::string& value) override;
    bool Progression(ProgressionStatus status, const std::vector<std::string>& names,
                     std::optional<int> score = std::nullopt) override;
    bool Design(const std::string& eventId) override;

  private:
    bool Refuse(const std::string& problem);
    bool Append(const char* kind, const std::string& name, const std::string& detail);

    std::shared_ptr<RecordsDb> db_;
    int maxRecords_;
    ClockFn clock_;
};

}  // namespace velmora
