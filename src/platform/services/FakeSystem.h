#pragma once
#include <string>
#include <vector>

#include "platform/services/System.h"

namespace velmora {

// The device for tests. Opening follows the same address rules as the desktop, and
// what was opened is kept; the clock stands still until the test moves it.
class FakeSystem : public System {
  public:
    std::vector<std::string> opened;  // addresses accepted, as checked
    int refused = 0;
    int quitCalls = 0;
    std::string packageId;  // empty: PlatformSettings::packageId
    std::string deviceModel = "Test Device";
    ScreenSize screen{480, 800};
    LocalClock clock;  // starts at 2024-01-01 12:00:00 UTC, offset 0

    FakeSystem();
    void SetLocalTime(const CivilTime& local, int utcOffsetSeconds = 0, int millisecond = 0);
    void AdvanceMs(std::int64_t ms);

    bool OpenUrl(const std::string& url) override;
    void Quit() override { ++quitCalls; }
    bool QuitRequested() const override { return quitCalls > 0; }
    std::string PackageId() const override;
    std::string DeviceModel() const override { return deviceModel; }
    ScreenSize ScreenPixels() const override { return screen; }
    void SetScreenPixels(int width, int height) override { screen = {width, height}; }
    LocalClock Now() const override { return clock; }
};

}  // namespace velmora
