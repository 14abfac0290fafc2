// The game binary: the SDL window by default, or a headless run that saves a screenshot.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "art/AppIcon.h"
#include "art/Art.h"
#include "art/Sounds.h"
#include "level/FocusPause.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/InstanceLock.h"
#include "platform/core/Log.h"
#include "platform/core/TextResources.h"
#include "platform/render/Picture.h"
#include "platform/sdl/App.h"
#include "platform/sdl/CommandLine.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "platform/services/Overlay.h"
#include "platform/services/PictureDecoder.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Services.h"
#include "scenes/AccessibilitySetup.h"
#include "scenes/Scenes.h"

using namespace velmora;

int main(int argc, char** argv) {
    // Each store SQLite opens would take twenty pages of cache at once; the game's stores
    // read a handful, so their pages are taken one at a time as they are read. (Before
    // SQLite starts, as its configuration must be.)
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    sdl::CommandLine cl = sdl::ParseCommandLine(args);
    switch (cl.action) {
        case sdl::CommandLine::Action::Help:
            std::fputs(sdl::HelpText().c_str(), stdout);
            return sdl::kExitOk;
        case sdl::CommandLine::Action::Version:
            std::fputs(sdl::VersionText().c_str(), stdout);
            return sdl::kExitOk;
        case sdl::CommandLine::Action::Error:
            std::fprintf(stderr, "velmora: %s (see velmora --help)\n", cl.error.c_str());
            return sdl::kExitNoDisplay;
        default:
            break;
    }

    // The log's lines (ads stand-ins, reminders, the server check) are for whoever looks into
    // the log file; the terminal stays quiet unless asked.
    Log::SetEcho(cl.verbose);
    TextResources::SetRoot(TextResources::FindDefaultRoot(argc > 0 ? argv[0] : "velmora"));
    // One copy per data folder: a second one would save over the first one's progress
    // from its own older copy of it. Asked before anything else touches the folder.
    std::optional<InstanceLock> lock;
    if (std::string folder = DataFolder(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        lock.emplace(folder);
        if (lock->state() == InstanceLock::State::Taken) {
            std::fprintf(stderr, "velmora: Velmora is already running%s (data folder %s)\n",
                         lock->holder().empty() ? "" : (" as process " + lock->holder()).c_str(),
                         folder.c_str());
            return sdl::kExitAlreadyRunning;
        }
        if (!ec) Log::SetFile(folder + "/velmora.log");
    }
    Log::Line("assets: " + TextResources::Root().string());

    // Downloaded pictures (the promotion panel's) decode through SDL_image here.
    PictureDecoder::InstallCodec(&sdl::SdlImageCodec());
    // The desktop stand-ins of the phone's services (web client, ads, system...); their
    // cards draw over the game and take taps first. They start once the window is up (the
    // records store is opened and synced, the web workers started): only their card layer
    // is there from the beginning.
    auto overlays = std::make_unique<OverlayLayer>();
    sdl::AppHooks hooks;
    hooks.overlays = overlays.get();
    hooks.quitRequested = [] {
        return Services::Get().system && Services::Get().system->QuitRequested();
    };
    hooks.focusLost = [] { OnAppFocusLost(); };
    hooks.icon = [](int size) { return art::PaintAppIcon(size); };
    hooks.start = [&overlays] {
        Services::Install(MakeDesktopServices(std::move(overlays)));
        // Called once the sound device is open, or known to be missing.
        art::SetSoundsHeard(Audio::HasBackend());
        // Pictures are painted when a scene first asks for them, so only what is shown
        // takes memory (all of them together are some 20 MB).
        PictureBank::Get().SetSource(
            [](PictureBank& bank, std::string_view name) { art::PaintPicture(bank, name); },
            art::Paints);
        RegisterAllScenes();
        InstallAccessibility();  // keys, gamepad and the comfort settings on every screen
        Engine::Get().LoadSceneNow(FirstScene());
    };

    int rc = cl.action == sdl::CommandLine::Action::Screenshot
                 ? sdl::RunScreenshot(cl.screenshotPath, cl.frames, hooks)
                 : sdl::RunWindow(cl.fullscreen, hooks, cl.frameTimesPath);
    // Scenes go while the process is whole: their behaviours stop worker threads (music
    // still being made, pictures painted in the background) before static data is freed.
    Engine::Reset();
    Services::Uninstall();  // the web workers stop while everything else still exists
    return rc;
}
