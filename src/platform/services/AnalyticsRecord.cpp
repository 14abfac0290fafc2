/*
 * Reads the analytics rows with an id above sinceId in rising order, so a caller can pass the last
 * id it saw to continue.
 */
#include "platform/services/AnalyticsRecord.h"

namespace velmora {

std::vector<AnalyticsRecord> ReadAnalytics(RecordsDb& db, std::int64_t sinceId) {
    std::vector<AnalyticsRecord> out;
    auto q =
        db.Prepare("SELECT id, at_ms, kind, name, detail FROM analytics WHERE id > ?1 ORDER BY id");
    q.Bind(1, sinceId);
    while (q.Step()) {
        out.push_back({q.Int(0), q.Int(1), q.Text(2), q.Text(3), q.Text(4)});
    }
    return out;
}

}  // namespace velmora
