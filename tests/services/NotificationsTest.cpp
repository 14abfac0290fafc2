#include <gtest/gtest.h>

#include <cmath>

#include "ServiceTestSupport.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/FakeNotifications.h"
#include "platform/services/RecordsDb.h"

namespace velmora {
namespace {

LocalNotification Reminder(int id, double delay,
                           std::string message = "Let's come back and relax now") {
    LocalNotification n;
    n.id = id;
    n.delaySeconds = delay;
    n.title = "VELMORA";
    n.message = std::move(message);
    n.ticker = "Long time no see, do you remember me?";
    n.smallIcon = "heart";
    n.smallIconColor = {0, 0.5f, 0, 1};
    n.largeIcon = "app_icon";
    return n;
}

class DesktopNotificationsTest : public svctest::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        PlatformSettings::Current().toastSeconds = 4.0f;
        db_ = RecordsDb::Open(folder_.File("records.db"));
        ASSERT_TRUE(db_);
    }

    std::unique_ptr<DesktopNotifications> Make() {
        return std::make_unique<DesktopNotifications>(
            db_, overlays_, [this] { return now_; },
            [this](const LocalNotification& n) {
                notified_.push_back(n.title + "|" + n.message);
                return systemShows_;
            });
    }

    svctest::TempFolder folder_;
    std::shared_ptr<RecordsDb> db_;
    OverlayLayer overlays_;
    std::int64_t now_ = 1'700'000'000'000;
    std::vector<std::string> notified_;
    bool systemShows_ = false;  // what the notifier answers
};

TEST_F(DesktopNotificationsTest, PlannedNotificationsAreStoredWithTheirDueTime) {
    auto n = Make();
    ASSERT_TRUE(n->Schedule(Reminder(0, 86400)));
    ASSERT_TRUE(n->Schedule(Reminder(99999, 10, "Thank you! Installing is successful!")));
    auto planned = n->AllPlanned();
    ASSERT_EQ(planned.size(), 2u);
    EXPECT_EQ(planned[0].notification.id, 99999);  // soonest first
    EXPECT_EQ(planned[0].dueMs, now_ + 10'000);
    EXPECT_EQ(planned[1].notification.id, 0);
    EXPECT_EQ(planned[1].dueMs, now_ + 86'400'000);
    const auto& r = planned[1].notification;
    EXPECT_EQ(r.title, "VELMORA");
    EXPECT_EQ(r.ticker, "Long time no see, do you remember me?");
    EXPECT_TRUE(r.sound && r.vibrate && r.lights);
    EXPECT_EQ(r.smallIcon, "heart");
    EXPECT_FLOAT_EQ(r.smallIconColor.g, 0.5f);
    EXPECT_EQ(r.largeIcon, "app_icon");
}

TEST_F(DesktopNotificationsTest, ShownOnlyOnceDueThenGone) {
    auto n = Make();
    n->Schedule(Reminder(7, 10, "More rewards"));
    now_ += 9'999;
    n->Update(1.0f);
    EXPECT_TRUE(overlays_.Cards().empty());
    EXPECT_TRUE(notified_.empty());

    now_ += 1;
    n->Update(1.0f);
    auto cards = overlays_.Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].kind, OverlayKind::Toast);
    EXPECT_EQ(cards[0].title, "VELMORA");
    EXPECT_EQ(cards[0].body, "More rewards");
    EXPECT_FALSE(cards[0].modal);
    EXPECT_EQ(notified_, std::vector<std::string>{"VELMORA|More rewards"});
    EXPECT_TRUE(n->AllPlanned().empty());

    n->Update(1.0f);  // delivered once only
    EXPECT_EQ(notified_.size(), 1u);
    n->Update(3.1f);  // the toast has had its 4 s
    EXPECT_TRUE(overlays_.Cards().empty());
}

TEST_F(DesktopNotificationsTest, ANotificationTheSystemShowedGetsNoToastButIsDeliveredOnce) {
    systemShows_ = true;
    auto n = Make();
    n->Schedule(Reminder(7, 0, "More rewards"));
    n->Schedule(Reminder(8, 5, "Come back"));
    n->Update(1.0f);
    EXPECT_EQ(notified_, std::vector<std::string>{"VELMORA|More rewards"});
    EXPECT_TRUE(overlays_.Cards().empty());
    ASSERT_EQ(n->AllPlanned().size(), 1u);

    // The player turns the browser's notifications off: the next one is a toast again.
    systemShows_ = false;
    now_ += 5'000;
    n->Update(1.0f);
    EXPECT_EQ(notified_.size(), 2u);
    auto cards = overlays_.Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].body, "Come back");
    EXPECT_TRUE(n->AllPlanned().empty());
}

TEST_F(DesktopNotificationsTest, DueChecksRunAboutOncePerSecond) {
    auto n = Make();
    n->Schedule(Reminder(1, 0));
    n->Update(0.0f);  // the first frame checks at once
    EXPECT_EQ(notified_.size(), 1u);
    n->Schedule(Reminder(2, 0));
    n->Update(0.5f);
    EXPECT_EQ(notified_.size(), 1u);
    n->Update(0.5f);
    EXPECT_EQ(notified_.size(), 2u);
}

// The checks skip the records until the soonest planned reminder falls due: each still
// arrives at its own second, whatever was planned or cancelled in between.
TEST_F(DesktopNotificationsTest, EachReminderArrivesAtItsSecondWhateverWasPlannedMeanwhile) {
    struct Step {
        int second;          // when it happens, from the start
        int plan, delay;     // a reminder planned then (id, seconds), or none (0)
        bool cancelAll;      // everything planned is cancelled then
        const char* expect;  // the ids notified up to and with this second
    };
    const Step steps[] = {
        {0, 1, 30, false, ""},      // far off
        {2, 2, 5, false, ""},       // sooner than the soonest known
        {6, 0, 0, false, ""},       // not yet: due at 7
        {7, 0, 0, false, "2"},      // on time
        {8, 3, 2, false, "2"},      // planned after a delivery
        {10, 0, 0, false, "23"},    //
        {11, 4, 3, true, "23"},     // everything cancelled (reminder 1 too), then one planned
        {12, 5, 1, false, "23"},    // sooner again
        {13, 0, 0, false, "235"},   //
        {14, 0, 0, false, "2354"},  //
        {31, 0, 0, false, "2354"},  // reminder 1 was cancelled
    };
    auto n = Make();
    std::string ids;  // each reminder's message is its id
    const std::int64_t start = now_;
    int second = 0;
    for (const Step& s : steps) {
        for (; second < s.second; ++second) {
            now_ = start + std::int64_t(second + 1) * 1000;
            n->Update(1.0f);
            for (const std::string& t : notified_) ids += t.substr(t.find('|') + 1);
            notified_.clear();
        }
        EXPECT_EQ(ids, s.expect) << "at second " << s.second;
        if (s.cancelAll) n->CancelAll();
        if (s.plan) n->Schedule(Reminder(s.plan, s.delay, std::to_string(s.plan)));
    }
}

TEST_F(DesktopNotificationsTest, SeveralDueAtOnceQueueAndATapDismisses) {
    auto n = Make();
    n->Update(0.0f);  // the launch's check: nothing due yet
    n->Schedule(Reminder(1, 5, "first"));
    n->Schedule(Reminder(2, 6, "second"));
    now_ += 60'000;  // both fall due while the game runs (the machine slept, say)
    n->Update(1.0f);
    ASSERT_EQ(overlays_.Cards().size(), 1u);
    EXPECT_EQ(overlays_.Cards()[0].body, "first");
    EXPECT_EQ(notified_.size(), 2u);

    EXPECT_FALSE(overlays_.OnTap(240, 700));  // elsewhere: the game gets it
    EXPECT_TRUE(overlays_.OnTap(240, 140));   // on the toast
    ASSERT_EQ(overlays_.Cards().size(), 1u);
    EXPECT_EQ(overlays_.Cards()[0].body, "second");
    n->Update(4.0f);
    EXPECT_TRUE(overlays_.Cards().empty());
}

TEST_F(DesktopNotificationsTest, SameIdReplacesAndCancelAllClears) {
    auto n = Make();
    n->Schedule(Reminder(3, 100, "old"));
    n->Schedule(Reminder(3, 200, "new"));
    auto planned = n->AllPlanned();
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].notification.message, "new");
    EXPECT_EQ(planned[0].dueMs, now_ + 200'000);

    n->Schedule(Reminder(4, 0));
    n->Update(1.0f);
    ASSERT_FALSE(overlays_.Cards().empty());
    n->CancelAll();
    EXPECT_TRUE(n->AllPlanned().empty());
    EXPECT_TRUE(overlays_.Cards().empty());
}

// Thirty reminders overdue at launch: one toast, one desktop notification (the most recent),
// the others dropped with one line; the ones still ahead stay planned.
TEST_F(DesktopNotificationsTest, OnlyTheLatestOverdueReminderArrivesAtLaunch) {
    {
        auto before = Make();
        for (int i = 0; i < 30; ++i)
            before->Schedule(Reminder(i, 60.0 * (i + 1), "reminder " + std::to_string(i)));
        before->Schedule(Reminder(99, 86400, "ahead"));
    }
    now_ += 31 * 60'000;  // the game was closed meanwhile
    Log::Clear();
    auto n = Make();
    n->Update(0.0f);
    EXPECT_EQ(notified_, std::vector<std::string>{"VELMORA|reminder 29"});
    ASSERT_EQ(overlays_.Cards().size(), 1u);
    EXPECT_EQ(overlays_.Cards()[0].body, "reminder 29");
    EXPECT_TRUE(Log::Contains("Notifications: 29 missed reminder(s) dropped, the latest shown"));
    auto planned = n->AllPlanned();
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].notification.id, 99);
    n->Update(4.1f);  // its toast has had its time, and nothing queued behind it
    EXPECT_TRUE(overlays_.Cards().empty());
}

TEST_F(DesktopNotificationsTest, PlansSurviveARestartOfTheGame) {
    Make()->Schedule(Reminder(5, 30, "later"));
    now_ += 31'000;
    auto next = Make();  // same records, a new run
    next->Update(1.0f);
    EXPECT_EQ(notified_, std::vector<std::string>{"VELMORA|later"});
}

TEST_F(DesktopNotificationsTest, BadPlansAreRefused) {
    auto n = Make();
    struct Case {
        const char* name;
        LocalNotification notification;
        const char* line;
    };
    LocalNotification empty = Reminder(8, 1);
    empty.title.clear();
    empty.message.clear();
    const Case cases[] = {
        {"negative delay", Reminder(8, -1),
         "Notifications: cannot plan 8: delay must be zero or more"},
        {"not a number", Reminder(8, std::nan("")),
         "Notifications: cannot plan 8: delay must be zero or more"},
        {"far future", Reminder(8, 1e12), "Notifications: cannot plan 8: delay is too long"},
        {"nothing to show", empty, "Notifications: cannot plan 8: nothing to show"},
    };
    FakeNotifications fake;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        EXPECT_FALSE(n->Schedule(c.notification));
        EXPECT_FALSE(fake.Schedule(c.notification));
        EXPECT_EQ(Log::Count(c.line), 2);
    }
    EXPECT_TRUE(n->AllPlanned().empty());
    EXPECT_TRUE(fake.planned.empty());
}

TEST_F(DesktopNotificationsTest, TextsReachTheNotifierUnchanged) {
    auto n = Make();
    auto hostile = Reminder(9, 0, "-u critical $(rm -rf ~); `id` 'x\"");
    hostile.title = "--help";
    n->Schedule(hostile);
    n->Update(1.0f);
    EXPECT_EQ(notified_, std::vector<std::string>{"--help|-u critical $(rm -rf ~); `id` 'x\""});
}

TEST(FakeNotificationsTest, KeepsPlansAndReplacesById) {
    FakeNotifications fake;
    fake.Schedule(Reminder(1, 10, "a"));
    fake.Schedule(Reminder(2, 20, "b"));
    fake.Schedule(Reminder(1, 30, "c"));
    ASSERT_EQ(fake.planned.size(), 2u);
    ASSERT_NE(fake.Find(1), nullptr);
    EXPECT_EQ(fake.Find(1)->message, "c");
    EXPECT_EQ(fake.Find(3), nullptr);
    fake.CancelAll();
    EXPECT_TRUE(fake.planned.empty());
    EXPECT_EQ(fake.cancelAllCalls, 1);
}

}  // namespace
}  // namespace velmora
