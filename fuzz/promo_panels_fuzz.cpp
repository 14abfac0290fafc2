// Outside texts all the way to the screen: a stored app list and a planned reminder, both as
// the fuzzer writes them, drawn through the more-games panel and the reminder's toast by the
// offscreen painter (the window's own drawing code). The input's first line is the
// reminder's title, its second the message, the rest the stored list.
#include <string>

#include "FuzzSupport.h"
#include "PromoFuzzWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/OutsideText.h"
#include "platform/core/SettingsStore.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/Offscreen.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/Overlay.h"
#include "platform/services/RecordsDb.h"
#include "progress/ServicesHooks.h"
#include "progress/UiKit.h"
#include "promo/DataManager.h"
#include "promo/MGAssetsStorage.h"
#include "promo/MoreGameController.h"
#include "promo/PromoPanels.h"

using namespace velmora;

namespace {

sdl::Offscreen* Screen() {
    // One painter for the whole run: its fonts take a while to load.
    static sdl::Offscreen* off = [] {
        auto* o = new sdl::Offscreen(480, 800);
        if (!o->ok() || !o->LoadFonts()) fuzz::Fail(__FILE__, __LINE__, "no offscreen painter");
        return o;
    }();
    return off;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    Screen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::NextInput();
    const std::string input = fuzz::Text(data, size);
    const std::size_t first = input.find('\n');
    const std::size_t second = first == std::string::npos ? first : input.find('\n', first + 1);
    const std::string title = input.substr(0, first);
    const std::string message =
        first == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
    const std::string list = second == std::string::npos ? "" : input.substr(second + 1);

    fuzz::PromoFuzzWorld w;  // offline: the stored list is the one in use
    auto& store = SettingsStore::Get();
    store.SetString(DataManager::KEY_FIRST_TIME, "No");
    DataManager::SaveServerData2Client(3.0f, list);
    FUZZ_CHECK(w.LaunchAndRun());

    sdl::Offscreen& off = *Screen();
    Engine::Get().SetRenderer(&off);
    {
        Engine::AwakeBatch batch;
        BuildMoreGamesPanel(ui::CanvasRoot("Canvas", 0));
    }
    Headless::Step();
    ServicesHooks::Get().OpenMoreGame();
    FUZZ_CHECK(MoreGameController::Instance);
    for (const auto& item : MGAssetsStorage::Instance->m_pStructItem) {
        FUZZ_CHECK(item.strName.size() <= OutsideText::kName);
        FUZZ_CHECK(item.strDescription.size() <= OutsideText::kLine);
    }

    // The reminder, planned by an earlier run into the records and shown as a toast.
    auto records = RecordsDb::Open(":memory:");
    FUZZ_CHECK(records);
    OverlayLayer overlays;
    {
        DesktopNotifications notes(
            records, overlays, [] { return std::int64_t(0); }, nullptr);
        LocalNotification n;
        n.id = 1;
        n.title = title;
        n.message = message;
        if (notes.Schedule(n)) FUZZ_CHECK(notes.DeliverDue() == 1);
        std::vector<OverlayCard> cards;
        notes.AddCards(cards);
        for (const auto& c : cards) {
            FUZZ_CHECK(c.title.size() <= OutsideText::kName);
            FUZZ_CHECK(c.body.size() <= OutsideText::kMessage);
        }
        off.SetOverlays(&overlays);
        Headless::Step();
        Headless::Step();
        off.SetOverlays(nullptr);
    }
    Engine::Get().SetRenderer(nullptr);
    return 0;
}
