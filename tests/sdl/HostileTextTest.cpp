// Outside texts of any length, stored by an earlier run, drawn through the real home screen
// and the offscreen painter: the "More games" list and a reminder's toast.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/OutsideText.h"
#include "platform/core/SettingsStore.h"
#include "platform/sdl/Offscreen.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/Overlay.h"
#include "platform/services/RecordsDb.h"
#include "platform/services/Services.h"
#include "progress/ServicesHooks.h"
#include "promo/ControllerServer.h"
#include "promo/DataManager.h"
#include "promo/MGAssetsStorage.h"
#include "promo/MoreGameController.h"
#include "scenes/HomeScene.h"
#include "support/TestWorld.h"

namespace velmora {
namespace {

using nlohmann::json;

// Wide letters and no blank: the worst a line of text can be for its width.
std::string Long(std::size_t n, char c = 'W') {
    return std::string(n, c);
}

// Each value is a string, the two ads numbers included. Only the package, name and description
// differ between entries, so those are the texts a test can make hostile.
json Entry(const std::string& package, const std::string& name, const std::string& description) {
    return {{"package", package}, {"name", name},   {"description", description},
            {"icon_url", "no"},   {"ss_url", "no"}, {"ads_power", "0"},
            {"ads_native", "0"}};
}

// Each test gets its own world, a 480 by 800 painter, fake services and the registered home scene.
// A test first stores its hostile data, then calls OpenHome, which needs that data in place, and
// then steps frames so that the painter has to draw the texts.
struct HostileText : ::testing::Test {
    test::TestWorld w;
    sdl::Offscreen off{480, 800};

    void SetUp() override {
        ASSERT_TRUE(off.ok()) << off.error();
        // A machine without the fonts skips the test instead of failing it. The skip leaves SetUp
        // here, so nothing below is installed, but TearDown still runs.
        if (!off.LoadFonts()) GTEST_SKIP() << off.error();
        Services::Install(MakeFakeServices().services);  // offline: every request fails
        RegisterHomeScene();
    }
    void TearDown() override {
        // The engine was given the address of `off`, a member of this fixture, so it has to let go
        // of it before the fixture is destroyed.
        Engine::Get().SetRenderer(nullptr);
        Engine::Reset();
        ServicesHooks::Get().Restore();
        Services::Uninstall();
    }
    // A list an earlier run stored, as a server could have sent it (200 KB, well under the
    // answer cap).
    static void StoreList(const std::vector<json>& entries) {
        // The outer braces make an object with one key, "data", holding an empty array. With no
        // entries the stored text is still a valid document with an empty list.
        json doc = {{"data", json::array()}};
        for (const json& e : entries) doc["data"].push_back(e);
        auto& store = SettingsStore::Get();
        store.SetString(DataManager::KEY_FIRST_TIME, "No");
        DataManager::SaveServerData2Client(3.0f, doc.dump());
    }
    void OpenHome() {
        w.LoadScene("HomeScene");
        Engine::Get().SetRenderer(&off);
        // Waits for the list to be read, 50 frames at most, so a controller that never finishes
        // fails the assertion below instead of hanging the run. Instance is tested first because
        // it may still be null in the early frames.
        for (int i = 0; i < 50; ++i) {
            w.Step();
            if (ControllerServer::Instance && ControllerServer::Instance->CheckDone()) break;
        }
        ASSERT_TRUE(ControllerServer::Instance && ControllerServer::Instance->CheckDone());
    }
};

TEST_F(HostileText, StoredListOfHostileLengthsOpensMoreGamesAndDrawsIt) {
    StoreList({
        Entry("com.velmora.first", Long(100'000), Long(200'000)),
        Entry("com.velmora.second", "Second", Long(15'000, ' ') + Long(15'000)),
        Entry("com.velmora.third", "Third", "a line " + Long(3'000, 'x')),
        Entry("com.velmora.plain", "Plain", "One line"),
    });
    OpenHome();
    const auto started = std::chrono::steady_clock::now();
    ServicesHooks::Get().OpenMoreGame();
    w.Step(3);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The time goes into the test report only. Nothing is asserted on it, so a slow machine can't
    // fail the test.
    RecordProperty("seconds_to_open_and_draw", std::to_string(seconds));

    // Overlong entries are cut, not dropped: all four stored entries must still be in the list.
    ASSERT_EQ(MoreGameController::Instance->ItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const MGAppItemInfo& item = MGAssetsStorage::Instance->m_pStructItem.at(i);
        EXPECT_LE(item.strName.size(), OutsideText::kName) << i;
        EXPECT_LE(item.strDescription.size(), OutsideText::kLine) << i;
    }
    const MGAppItemInfo& plain = MGAssetsStorage::Instance->m_pStructItem.at(3);
    EXPECT_EQ(plain.strDescription, "One line") << "a text of a sane length is kept whole";
    // The cut takes the end of a text and keeps its start. This description is 7 characters of "a
    // line " followed by 3,000 x's, so its first 7 must survive.
    EXPECT_EQ(MGAssetsStorage::Instance->m_pStructItem.at(2).strDescription.substr(0, 7),
              "a line ");
    // The count is of texts, not entries: the first entry's name and description, the second's
    // description and the third's make four.
    EXPECT_TRUE(
        w.Logged("ControllerServer: 4 texts of the stored list were too long and were cut"));
}

// The row is written with plain SQL, past the code that plans reminders, so the limits have to
// hold when a record is read back.
TEST_F(HostileText, ReminderOfHostileLengthInTheRecordsShowsAsAToast) {
    auto db = RecordsDb::Open((w.DataDir() / "records.db").string());
    ASSERT_TRUE(db);
    // An earlier build (or a hand edit) left a reminder of any length in the records.
    auto insert = db->Prepare(
        "INSERT INTO notifications(id, due_ms, title, message, ticker, sound, vibrate, lights,"
        " small_icon, small_icon_color, large_icon) VALUES(7, 0, ?1, ?2, ?3, 1, 1, 1, ?4,"
        " '0,0.5,0,1', ?5)");
    const std::string title = Long(50'000), message = Long(200'000, 'm');
    // The 50,000 letters of the title also fill the ticker and both icon columns, so the fields
    // that are not shown as text are overlong too.
    insert.Bind(1, title).Bind(2, message).Bind(3, title).Bind(4, title).Bind(5, title);
    ASSERT_TRUE(insert.Run());

    OverlayLayer overlays;
    // The clock stands still at 1000 ms and the row is due at 0, so the reminder is already
    // overdue when DeliverDue is called.
    DesktopNotifications notifications(
        db, overlays, [] { return std::int64_t(1000); }, nullptr);
    const auto planned = notifications.AllPlanned();
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_LE(planned[0].notification.title.size(), OutsideText::kName);
    EXPECT_LE(planned[0].notification.message.size(), OutsideText::kMessage);
    EXPECT_LE(planned[0].notification.largeIcon.size(), OutsideText::kName);

    EXPECT_EQ(notifications.DeliverDue(), 1);
    std::vector<OverlayCard> cards;
    notifications.AddCards(cards);
    ASSERT_EQ(cards.size(), 1u);
    // The body must be exactly the first kMessage characters, with no mark added where it was cut.
    EXPECT_EQ(cards[0].body, message.substr(0, OutsideText::kMessage));

    OpenHome();
    off.SetOverlays(&overlays);
    w.Step(2);  // the toast drawn over the home screen
    // `overlays` is a local of this test while the painter belongs to the fixture and outlives it,
    // so the pointer is taken back before the test ends.
    off.SetOverlays(nullptr);
}

}  // namespace
}  // namespace velmora
