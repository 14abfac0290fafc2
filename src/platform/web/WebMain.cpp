// The game in the browser: the same scenes, art and sound as the desktop binary, in the page's
// canvas (platform/web/WebApp). The data folder was read back from IndexedDB before main.
#include "art/AppIcon.h"
#include "art/Art.h"
#include "level/FocusPause.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextResources.h"
#include "platform/render/Picture.h"
#include "platform/services/PictureDecoder.h"
#include "platform/services/Services.h"
#include "platform/web/StbPictureCodec.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebServices.h"
#include "platform/web/WebStorage.h"
#include "scenes/AccessibilitySetup.h"
#include "scenes/Scenes.h"

using namespace velmora;

int main() {
    // The log goes to the browser's console; a log file would only fill IndexedDB.
    Log::SetEcho(true);
    web::WebStorage::Prepare();
    TextResources::SetRoot("/assets");  // preloaded from the bundle's velmora.data

    PictureDecoder::InstallCodec(&web::StbImageCodec());
    Services::Install(web::MakeWebServices());
    web::WebHooks hooks;
    hooks.overlays = Services::Get().overlays.get();
    hooks.quitRequested = [] {
        return Services::Get().system && Services::Get().system->QuitRequested();
    };
    hooks.focusLost = [] { OnAppFocusLost(); };
    hooks.start = [] {
        // Pictures are painted when a scene first asks for them, so only what is shown
        // takes memory and time.
        PictureBank::Get().SetSource(
            [](PictureBank& bank, std::string_view name) { art::PaintPicture(bank, name); });
        RegisterAllScenes();
        InstallAccessibility();  // keys and the comfort settings on every screen
        Engine::Get().LoadSceneNow(FirstScene());
    };
    web::RunInPage(std::move(hooks));  // does not return: the browser runs the frames
    return 0;
}
