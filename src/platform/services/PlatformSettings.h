#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The product settings the services run with. They start from the values baked into the
// build (cmake/BuildSettings.cmake) and may be changed at run time, which is how tests
// point the game at a loopback server or switch the desktop ads' fill off. Read and
// written on the main thread only.
struct PlatformSettings {
    std::string serverUrl;  // base address of the game's web server; empty: no server
    // Without a server address the game is offline: no version check, no app-list or picture
    // downloads, no remote configuration. The built-in list and pictures, and the defaults,
    // stand; nothing of it is an error.
    bool Online() const { return !serverUrl.empty(); }
    std::string packageId;    // the app's package identifier
    std::string versionText;  // shown to players, sent with analytics
    int versionCode = 0;      // compared with the server's
    std::string bannerId;     // primary network ad units
    std::string interstitialId;
    std::string rewardedId;
    std::string videoGameId;  // second video network
    bool adFill = true;       // desktop stand-ins: is there an ad to show
    // Ad requests ask for child-directed treatment: a casual game children play too.
    bool adChildDirected = true;

    // Desktop stand-in pacing, in unscaled seconds.
    float adLoadSeconds = 1.0f;                     // simulated time for any ad to load
    float interstitialCloseDelay = 3.0f;            // the close button appears after this
    float rewardedVideoSeconds = 5.0f;              // length of the countdown card
    float toastSeconds = 4.0f;                      // how long a due notification stays up
    std::int64_t remoteConfigThrottleSeconds = 60;  // after the server answers 429

    std::string dataFolder;   // local records; empty: the user's data folder
    std::string deviceModel;  // empty: taken from the operating system

    static PlatformSettings FromBuild();
    static PlatformSettings& Current();  // starts as FromBuild()
    static void Reset();                 // back to FromBuild()
};

// $XDG_DATA_HOME/velmora when that is an absolute path, else ~/.local/share/velmora;
// PlatformSettings::dataFolder overrides both. Empty when no home can be found.
std::string DataFolder();

// "<folder>/records.db": the analytics record and the planned notifications.
std::string RecordsPath();

// Joins the server base and a path with exactly one slash between them.
std::string JoinUrl(std::string_view base, std::string_view path);

}  // namespace velmora
