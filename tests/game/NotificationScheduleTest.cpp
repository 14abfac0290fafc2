/*
 * Checks which notifications the game plans at launch, using a fake clock and a fake scheduler
 * that records each request. The first launch stores its time, then plans a thank-you and thirty
 * reminders counted in days from that time. Later launches find the stored time and plan nothing
 * until the settings are wiped. Tests move the clock or the stored time, then compare delays,
 * texts and ids in the recorded list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/services/FakeNotifications.h"
#include "platform/services/FakeSystem.h"
#include "platform/services/Services.h"
#include "services/NotificationSchedule.h"
#include "support/TestWorld.h"

namespace velmora::test {
namespace {

// notes and device are bound before the constructor moves fakes.services into the global registry,
// and they stay usable for the whole test. The destructor uninstalls the services, so none leak
// into the next test.
struct NotifWorld {
    TestWorld world{7};
    FakeServices fakes = MakeFakeServices();
    FakeNotifications& notes = *fakes.notifications;
    FakeSystem& device = *fakes.system;
    NotifWorld() { Services::Install(std::move(fakes.services)); }
    ~NotifWorld() { Services::Uninstall(); }
};

// 2024-01-01 12:00:00 is 1095 days and 12 hours after 2021-01-01.
constexpr int kInitTime = 1095 * 86400 + 12 * 3600;

TEST(NotificationSchedule, FirstLaunchPlansTheThankYouAndThirtyReminders) {
    NotifWorld t;
    t.device.SetLocalTime({2024, 1, 1, 12, 0, 0}, 3600, 250);
    NotificationSchedule::SetNotificationOffline();

    // One thank-you plus thirty reminders. ASSERT, because the loop below indexes all 31.
    ASSERT_EQ(t.notes.planned.size(), 31u);
    EXPECT_EQ(t.notes.planned[0].id, 99999);
    EXPECT_DOUBLE_EQ(t.notes.planned[0].delaySeconds, 10.0);
    EXPECT_EQ(t.notes.planned[0].message, "Thank you! Installing is successful!");
    EXPECT_EQ(t.notes.planned[0].ticker, "Thanks");
    // Days 1 and 3, then every seventh day from 7 to 196: 2 + 28 = 30 entries.
    const int days[] = {1,  3,   7,   14,  21,  28,  35,  42,  49,  56,  63,  70,  77,  84,  91,
                        98, 105, 112, 119, 126, 133, 140, 147, 154, 161, 168, 175, 182, 189, 196};
    for (int i = 0; i < 30; ++i) {
        // Entry 0 is the thank-you, so reminder i sits at i + 1 while its id is i.
        const auto& n = t.notes.planned[i + 1];
        EXPECT_EQ(n.id, i);
        // Less the quarter second between the stored whole seconds and now.
        EXPECT_NEAR(n.delaySeconds, days[i] * 86400.0 - 0.25, 1e-6) << i;
    }
    // The mark is whole seconds since 2021-01-01 as decimal text: 1095 * 86400 + 43200 = 94651200.
    EXPECT_EQ(SettingsStore::Get().GetString("FirstTimeOpenApp"), std::to_string(kInitTime));
    EXPECT_EQ(SettingsStore::Get().GetString("NOTIF"), "ON");
    EXPECT_TRUE(
        t.world.Logged("--------------------------> Init Time: " + std::to_string(kInitTime)));
    EXPECT_TRUE(t.world.Logged("notification -----------------------> 1"));
    EXPECT_TRUE(t.world.Logged("notification -----------------------> 196"));
}

TEST(NotificationSchedule, EveryNotificationCarriesTheCommonSettings) {
    NotifWorld t;
    NotificationSchedule::SetNotificationOffline();
    ASSERT_EQ(t.notes.planned.size(), 31u);
    for (const auto& n : t.notes.planned) {
        SCOPED_TRACE(n.id);
        EXPECT_EQ(n.title, "VELMORA");
        EXPECT_TRUE(n.sound && n.vibrate && n.lights);
        EXPECT_EQ(n.smallIcon, "heart");
        EXPECT_EQ(n.smallIconColor.r, 0.0f);
        EXPECT_EQ(n.smallIconColor.g, 0.5f);
        EXPECT_EQ(n.smallIconColor.b, 0.0f);
        EXPECT_EQ(n.smallIconColor.a, 1.0f);
        EXPECT_EQ(n.largeIcon, "app_icon");
    }
}

TEST(NotificationSchedule, MessageIsDrawnBeforeTickerForEachReminder) {
    NotifWorld t;
    Random::Seed(99);
    NotificationSchedule::SetNotificationOffline();
    // Seeding again with the same number replays the draws the schedule made. The replay fits only
    // if the thank-you draws nothing and each reminder draws its message first, then its ticker;
    // any extra draw shifts all later texts.
    Random::Seed(99);
    ASSERT_EQ(t.notes.planned.size(), 31u);
    for (int i = 1; i <= 30; ++i) {
        const int message = Random::Range(0, 3);
        const int ticker = Random::Range(0, 3);
        EXPECT_EQ(t.notes.planned[i].message, NotificationSchedule::arrStrMessage[message]) << i;
        EXPECT_EQ(t.notes.planned[i].ticker, NotificationSchedule::arrStrTicker[ticker]) << i;
    }
}

TEST(NotificationSchedule, ALaterLaunchPlansAndLogsNothing) {
    NotifWorld t;
    NotificationSchedule::SetNotificationOffline();
    t.notes.planned.clear();
    // The first launch logs its own lines, so they are cleared to leave only what the second one
    // writes.
    Log::Clear();
    t.device.AdvanceMs(3LL * 86400 * 1000);
    NotificationSchedule::SetNotificationOffline();
    EXPECT_TRUE(t.notes.planned.empty());
    EXPECT_TRUE(t.world.LogLines().empty());
}

TEST(NotificationSchedule, AnEmptyFirstLaunchMarkCountsAsAbsent) {
    NotifWorld t;
    SettingsStore::Get().SetString("FirstTimeOpenApp", "");
    NotificationSchedule::SetNotificationOffline();
    EXPECT_EQ(t.notes.planned.size(), 31u);
}

TEST(NotificationSchedule, AfterAFullResetTheNextLaunchPlansAgain) {
    NotifWorld t;
    NotificationSchedule::SetNotificationOffline();
    SettingsStore::Get().DeleteAll();
    t.notes.planned.clear();
    // LL is needed: 40 days are 3456000000 ms, more than a 32-bit int holds.
    t.device.AdvanceMs(40LL * 86400 * 1000);
    NotificationSchedule::SetNotificationOffline();
    ASSERT_EQ(t.notes.planned.size(), 31u);  // the same ids replace the earlier ones
    EXPECT_EQ(t.notes.planned[1].id, 0);
    // Counted from the new first launch. Measured from the old one, 40 days back, day 1 would be
    // long past and skipped.
    EXPECT_NEAR(t.notes.planned[1].delaySeconds, 86400.0, 1e-6);
}

TEST(NotificationSchedule, RemindersWhoseDayHasPassedAreSkipped) {
    NotifWorld t;
    // First launch four and a half days ago.
    SettingsStore::Get().SetString("FirstTimeOpenApp",
                                   std::to_string(kInitTime - 4 * 86400 - 43200));
    // Called directly, so no thank-you is planned and the list begins with a reminder.
    NotificationSchedule::SetNotificationEvent();
    // At 4.5 days, days 1 and 3 are past, leaving 30 - 2 = 28. The first left is id 2, day 7, due
    // in 7 - 4.5 = 2.5 days; skipped reminders keep their ids unused and log nothing.
    ASSERT_EQ(t.notes.planned.size(), 28u);
    EXPECT_EQ(t.notes.planned.front().id, 2);
    EXPECT_NEAR(t.notes.planned.front().delaySeconds, 2.5 * 86400, 1e-6);
    EXPECT_FALSE(t.world.Logged("notification -----------------------> 3"));
    EXPECT_TRUE(t.world.Logged("notification -----------------------> 7"));
}

TEST(NotificationSchedule, CancelAllReachesTheScheduler) {
    NotifWorld t;
    NotificationSchedule::NotificationCancelAll();
    EXPECT_EQ(t.notes.cancelAllCalls, 1);
}

}  // namespace
}  // namespace velmora::test
