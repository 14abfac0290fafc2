#pragma once
#include <functional>
#include <string>

#include "platform/services/System.h"

namespace velmora {

// The device services on a desktop. Addresses that pass UrlPolicy open through the
// launcher (by default xdg-open, started directly with the address as its only
// argument); a store page opens as the store's web page. The screen size is what the
// backend last reported (480 x 800 until then); the device model is the system name and
// machine type from uname, unless PlatformSettings::deviceModel says otherwise.
class DesktopSystem : public System {
  public:
    using Launcher = std::function<bool(const std::string& address)>;
    static Launcher XdgOpen();

    explicit DesktopSystem(Launcher launcher = XdgOpen());

    bool OpenUrl(const std::string& url) override;
    const std::string& LastOpened() const { return lastOpened_; }  // as handed to the launcher
    void Quit() override { quit_ = true; }
    bool QuitRequested() const override { return quit_; }
    std::string PackageId() const override;
    std::string DeviceModel() const override;
    ScreenSize ScreenPixels() const override { return screen_; }
    void SetScreenPixels(int width, int height) override;
    LocalClock Now() const override;

    static LocalClock ClockAt(std::int64_t unixMs);  // the local clock at that moment

  private:
    Launcher launcher_;
    std::string lastOpened_;
    bool quit_ = false;
    ScreenSize screen_{480, 800};
};

}  // namespace velmora
