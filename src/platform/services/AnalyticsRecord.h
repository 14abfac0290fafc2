#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/RecordsDb.h"

namespace velmora {

// One row of the analytics table as the desktop stand-in writes it.
//   kind "initialize"    name ""                       detail {}
//   kind "event"         name = event name            detail {"param": "value", ...} in order
//   kind "user_property" name = property name         detail {"value": "..."}
//   kind "progression"   name = Start/Complete/Fail   detail {"names": [...], "score": n}
//   kind "design"        name = event identifier      detail {}
struct AnalyticsRecord {
    std::int64_t id = 0;
    std::int64_t atMs = 0;  // ms since 1970 UTC
    std::string kind;
    std::string name;
    std::string detail;  // JSON text
};

// Every record, oldest first; with sinceId, only those after it.
std::vector<AnalyticsRecord> ReadAnalytics(RecordsDb& db, std::int64_t sinceId = 0);

}  // namespace velmora
