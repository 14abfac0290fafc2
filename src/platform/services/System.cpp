#include "platform/services/System.h"

#include "platform/services/UrlPolicy.h"

namespace velmora {

std::int64_t CivilSeconds(const CivilTime& t) {
    // Days from 1970-01-01 in the proleptic Gregorian calendar (the well-known
    // days-from-civil count, with years starting in March so leap days come last).
    std::int64_t y = t.year - (t.month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = (t.month + 9) % 12;
    std::int64_t doy = (153 * mp + 2) / 5 + t.day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string StorePageUrl(const std::string& packageId) {
    return UrlPolicy::kStorePrefix + packageId;
}

}  // namespace velmora
