/*
 * Simulates the device with a settable clock and a record of opened addresses. Both clock methods
 * end in SetLocalTime, which derives unixMs from local time and offset, so the clock's fields stay
 * in agreement.
 */
#include "platform/services/FakeSystem.h"

#include "platform/core/Log.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/UrlPolicy.h"

namespace velmora {
namespace {

CivilTime FromCivilSeconds(std::int64_t s) {
    // Inverse of CivilSeconds (civil-from-days), for stepping the fake clock.
    std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    // The day count above rounds down, which keeps rem within 0 to 86399: s = -1 gives day -1 and
    // rem 86399, or 23:59:59.
    std::int64_t rem = s - days * 86400;
    // Counts days from 1 March of year 0, so a leap day falls at the end of its counting year. For
    // s = 0, era is 4, yoe 369, doy 306 and mp 10, which gives 1 January 1970.
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

}  // namespace

FakeSystem::FakeSystem() {
    SetLocalTime({2024, 1, 1, 12, 0, 0});
}

void FakeSystem::SetLocalTime(const CivilTime& local, int utcOffsetSeconds, int millisecond) {
    clock.local = local;
    clock.utcOffsetSeconds = utcOffsetSeconds;
    clock.millisecond = millisecond;
    clock.unixMs = (CivilSeconds(local) - utcOffsetSeconds) * 1000 + millisecond;
}

void FakeSystem::AdvanceMs(std::int64_t ms) {
    // Steps in local time, because SetLocalTime expects local fields and subtracts the offset
    // again.
    std::int64_t localMs = clock.unixMs + std::int64_t(clock.utcOffsetSeconds) * 1000 + ms;
    std::int64_t secs = localMs >= 0 ? localMs / 1000 : -((-localMs + 999) / 1000);
    // Seconds were rounded down, so the remainder is 0 to 999 even before 1970: -1 ms becomes
    // second -1 plus 999 ms.
    SetLocalTime(FromCivilSeconds(secs), clock.utcOffsetSeconds,
                 static_cast<int>(localMs - secs * 1000));
}

bool FakeSystem::OpenUrl(const std::string& url) {
    auto checked = UrlPolicy::Check(url);
    if (!checked) {
        ++refused;
        Log::Line("System: refused to open an address that is not https or a store page");
        return false;
    }
    opened.push_back(*checked);
    return true;
}

std::string FakeSystem::PackageId() const {
    return packageId.empty() ? PlatformSettings::Current().packageId : packageId;
}

}  // namespace velmora
