#pragma once
#include <cstdint>
#include <string>

namespace velmora {

struct ScreenSize {
    int width = 0;  // pixels
    int height = 0;
};

// A moment on a wall clock, without any time zone attached.
struct CivilTime {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
};

struct LocalClock {
    std::int64_t unixMs = 0;   // ms since 1970-01-01 00:00 UTC
    int utcOffsetSeconds = 0;  // local time minus UTC
    CivilTime local;           // the device's local wall clock
    int millisecond = 0;       // 0..999 within local.second
};

// Seconds from 1970-01-01 00:00:00 to `t` on the same wall clock. The difference of two
// such values is the wall-clock time between them, e.g. seconds since a fixed local date.
std::int64_t CivilSeconds(const CivilTime& t);

// The store's app-details page for a package.
std::string StorePageUrl(const std::string& packageId);

// What the game asks of the device itself.
class System {
  public:
    virtual ~System() = default;
    // Opens an https address in the browser, or a store page. Anything else is refused
    // with a log line and false; no address ever passes through a shell.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;  // the frame loop ends once it sees QuitRequested
    virtual bool QuitRequested() const = 0;
    virtual std::string PackageId() const = 0;
    virtual std::string DeviceModel() const = 0;
    virtual ScreenSize ScreenPixels() const = 0;
    virtual void SetScreenPixels(int width, int height) = 0;  // told by the backend
    virtual LocalClock Now() const = 0;
};

}  // namespace velmora
