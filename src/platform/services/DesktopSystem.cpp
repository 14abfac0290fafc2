/*
 * Answers the game's questions about the device and opens web addresses outside it. OpenUrl passes
 * an address through UrlPolicy before the launcher sees it, while the other calls read settings,
 * uname or the system clock. Nothing here waits for the opened page.
 */
#include "platform/services/DesktopSystem.h"

#include <sys/utsname.h>

#include <ctime>

#include "platform/core/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Spawn.h"
#include "platform/services/UrlPolicy.h"

namespace velmora {

DesktopSystem::Launcher DesktopSystem::XdgOpen() {
    return [](const std::string& address) { return Spawn::Detached({"xdg-open", address}); };
}

DesktopSystem::DesktopSystem(Launcher launcher) : launcher_(std::move(launcher)) {}

bool DesktopSystem::OpenUrl(const std::string& url) {
    auto checked = UrlPolicy::Check(url);
    if (!checked) {
        // The refused text is not repeated: it may be anything at all.
        Log::Line("System: refused to open an address that is not https or a store page");
        return false;
    }
    std::string address = UrlPolicy::DesktopAddress(*checked);
    // Recorded before the launch, so LastOpened also holds an address that the launcher failed to
    // open; a refused one leaves it unchanged.
    lastOpened_ = address;
    if (!launcher_ || !launcher_(address)) {
        Log::Line("System: could not open " + address);
        return false;
    }
    return true;
}

std::string DesktopSystem::PackageId() const {
    return PlatformSettings::Current().packageId;
}

std::string DesktopSystem::DeviceModel() const {
    const auto& fixed = PlatformSettings::Current().deviceModel;
    if (!fixed.empty()) return fixed;
    utsname u{};
    if (::uname(&u) != 0) return "Desktop";
    return std::string(u.sysname) + " " + u.machine;
}

void DesktopSystem::SetScreenPixels(int width, int height) {
    // A size with a zero or negative side is ignored and the last good one stays.
    if (width > 0 && height > 0) screen_ = {width, height};
}

LocalClock DesktopSystem::ClockAt(std::int64_t unixMs) {
    LocalClock c;
    c.unixMs = unixMs;
    // Rounds down for times before 1970 too, which keeps the millisecond within 0 to 999. For -1
    // this gives second -1 and millisecond 999; plain division would give second 0 and millisecond
    // -1.
    std::int64_t secs = unixMs >= 0 ? unixMs / 1000 : -((-unixMs + 999) / 1000);
    c.millisecond = static_cast<int>(unixMs - secs * 1000);
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    c.local = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    c.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
    return c;
}

LocalClock DesktopSystem::Now() const {
    return ClockAt(SystemClockMs());
}

}  // namespace velmora
