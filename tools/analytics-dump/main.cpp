// analytics-dump: prints the local records the desktop services keep, so anyone can see
// what the game would have sent to analytics (and which notifications it has planned).
//
//   analytics-dump [--notifications] [--since ID] [RECORDS.db]
//
// Without a file it reads the game's own records (see docs/services.md).

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsRecord.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/RecordsDb.h"

namespace {

// Splits milliseconds since the epoch into whole seconds for the calendar and a remainder for the
// last three digits: 1705 gives second 1 and ".705". The result is in the machine's own time zone.
std::string LocalTime(std::int64_t ms) {
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03d", buf, static_cast<int>(ms % 1000));
    return out;
}

// Returns 2 so that a bad command line can end in a single return; the help option drops that
// value and exits with 0.
int Usage() {
    std::fprintf(stderr, "usage: analytics-dump [--notifications] [--since ID] [RECORDS.db]\n");
    return 2;
}

void DumpAnalytics(velmora::RecordsDb& db, std::int64_t since) {
    for (const auto& r : velmora::ReadAnalytics(db, since)) {
        std::printf("%lld\t%s\t%s\t%s\t%s\n", static_cast<long long>(r.id),
                    LocalTime(r.atMs).c_str(), r.kind.c_str(), r.name.c_str(), r.detail.c_str());
    }
}

void DumpNotifications(velmora::RecordsDb& db) {
    // Rows due at the same moment come out in id order, which keeps the listing stable.
    auto q = db.Prepare(
        "SELECT id, due_ms, title, message, ticker FROM notifications ORDER BY due_ms, id");
    // Columns are read by position, 0 to 4, so the calls below must keep the order of the SELECT.
    while (q.Step()) {
        std::printf("%lld\t%s\t%s\t%s\t%s\n", static_cast<long long>(q.Int(0)),
                    LocalTime(q.Int(1)).c_str(), q.Text(2).c_str(), q.Text(3).c_str(),
                    q.Text(4).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool notifications = false;
    std::int64_t since = 0;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--notifications") {
            notifications = true;
        } else if (a == "--since" && i + 1 < argc) {
            // strtoll stops at the first character it can't use, so "12x" leaves end on the x and
            // is refused.
            char* end = nullptr;
            since = std::strtoll(argv[++i], &end, 10);
            if (!end || *end != '\0') return Usage();
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            // A --since with nothing after it also lands here, since its own branch needs a
            // following value.
            return Usage();
        } else if (path.empty()) {
            path = a;
        } else {
            return Usage();
        }
    }
    if (path.empty()) path = velmora::RecordsPath();
    velmora::Log::SetEcho(true);
    auto db = velmora::RecordsDb::OpenReadOnly(path);
    if (!db) {
        // Exit code 1 means the records could not be opened; 2 is kept for a bad command line.
        std::fprintf(stderr, "analytics-dump: no records at %s\n", path.c_str());
        return 1;
    }
    if (notifications) {
        DumpNotifications(*db);
    } else {
        DumpAnalytics(*db, since);
    }
    return 0;
}
