/*
 * Turns analytics calls into rows of a local table. Apart from Initialize, the public methods
 * first check the names they are given; they then pass a kind, a name and a JSON detail text to
 * Append, which inserts the row and trims old ones. A refused name, a null database or a failed
 * insert ends in Refuse, which logs the problem and gives the false that the caller returns.
 */
#include "platform/services/DesktopAnalytics.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace velmora {

DesktopAnalytics::DesktopAnalytics(std::shared_ptr<RecordsDb> db, ClockFn clock, int maxRecords)
    : db_(std::move(db)), maxRecords_(maxRecords), clock_(std::move(clock)) {}

bool DesktopAnalytics::Refuse(const std::string& problem) {
    Log::Line("Analytics: " + problem);
    return false;
}

bool DesktopAnalytics::Append(const char* kind, const std::string& name,
                              const std::string& detail) {
    if (!db_) return Refuse("no records to write to");
    auto insert =
        db_->Prepare("INSERT INTO analytics(at_ms, kind, name, detail) VALUES(?1, ?2, ?3, ?4)");
    insert.Bind(1, clock_()).Bind(2, kind).Bind(3, name).Bind(4, detail);
    if (!insert.Run()) return Refuse(std::string("cannot record the ") + kind);
    // The record is a window on the latest events, not a history: the oldest go first.
    auto trim =
        db_->Prepare("DELETE FROM analytics WHERE id <= (SELECT max(id) FROM analytics) - ?1");
    // With a limit of 20000 and a newest id of 20005, rows with ids up to 5 are deleted.
    trim.Bind(1, std::int64_t(maxRecords_));
    // The result is not checked: the new row is already in, and the next Append trims again by the
    // same rule.
    trim.Run();
    return true;
}

bool DesktopAnalytics::Initialize() {
    return Append("initialize", "", "{}");
}

bool DesktopAnalytics::LogEvent(const std::string& name, const EventParams& params) {
    if (auto p = AnalyticsNameProblem("event", name); !p.empty()) return Refuse(p);
    // Starting from an object makes an event without parameters record {} and not null.
    nlohmann::ordered_json detail = nlohmann::ordered_json::object();
    for (auto& [key, value] : params) detail[key] = value;
    // Texts from the game may hold anything; replace bad UTF-8 instead of failing.
    return Append("event", name,
                  detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool DesktopAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (auto p = AnalyticsNameProblem("user property", name); !p.empty()) return Refuse(p);
    // The nested braces build an object, so the value "gold" is stored as {"value":"gold"}.
    nlohmann::ordered_json detail = {{"value", value}};
    return Append("user_property", name,
                  detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool DesktopAnalytics::Progression(ProgressionStatus status, const std::vector<std::string>& names,
                                   std::optional<int> score) {
    if (auto p = ProgressionProblem(names); !p.empty()) return Refuse(p);
    nlohmann::ordered_json detail = {{"names", names}};
    // The test is for presence, not value, so a score of 0 is still recorded.
    if (score) detail["score"] = *score;
    return Append("progression", ProgressionStatusName(status),
                  detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool DesktopAnalytics::Design(const std::string& eventId) {
    if (auto p = AnalyticsNameProblem("design event", eventId); !p.empty()) return Refuse(p);
    return Append("design", eventId, "{}");
}

}  // namespace velmora
