/*
 * Tests the analytics record: calls on DesktopAnalytics become rows in a RecordsDb file, and
 * ReadAnalytics returns them oldest first. The fixture opens a database in a temporary folder and
 * supplies a clock that moves only when a test changes now_, so stored times can be compared
 * exactly. Malformed calls are run against both DesktopAnalytics and FakeAnalytics, which must
 * refuse them with the same log lines. The fake keeps its calls in memory, where tests read them
 * directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServiceTestSupport.h"
#include "platform/services/AnalyticsRecord.h"
#include "platform/services/DesktopAnalytics.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/RecordsDb.h"

namespace velmora {
namespace {

// The clock lambdas capture the fixture and read now_ when they are called, so a test can move
// time after building the service. Members are destroyed in reverse order, so db_ drops its
// reference before folder_ is destroyed.
class AnalyticsRecordTest : public svctest::ServiceTest {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can dereference db_
    // without checking it again.
    void SetUp() override {
        ServiceTest::SetUp();
        db_ = RecordsDb::Open(folder_.File("records.db"));
        ASSERT_TRUE(db_);
    }
    svctest::TempFolder folder_;
    std::shared_ptr<RecordsDb> db_;
    std::int64_t now_ = 1'700'000'000'000;
};

TEST_F(AnalyticsRecordTest, TheRecordKeepsTheNewestEventsAndDropsTheOldestFirst) {
    // The third argument caps the record at 50 rows. Of the events 0 to 179 the last 50 remain,
    // which are 130 to 179.
    DesktopAnalytics analytics(
        db_, [this] { return now_; }, 50);
    for (int i = 0; i < 180; ++i) EXPECT_TRUE(analytics.Design("E:" + std::to_string(i)));
    auto rows = ReadAnalytics(*db_);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front().name, "E:130");
    EXPECT_EQ(rows.back().name, "E:179");
}

// The clock moves by 10 ms after the first call and again after the second, and the remaining four
// calls share one time. Seen from the final now_, the expected times are therefore now_ - 20, now_
// - 10 and then now_ for the rest.
TEST_F(AnalyticsRecordTest, EveryCallIsAppendedWithItsTimeAndReadsBackInOrder) {
    DesktopAnalytics analytics(db_, [this] { return now_; });
    EXPECT_TRUE(analytics.Initialize());
    now_ += 10;
    EXPECT_TRUE(analytics.LogEvent("AND_LevelComplete_WIN", {{"Version", "1.1.01"},
                                                             {"Complete_Level", "Win_level_12"},
                                                             {"Devices_Model", "Linux x86_64"}}));
    now_ += 10;
    EXPECT_TRUE(analytics.SetUserProperty("Player_Current_Screen", "AND_PlayScene_Level_12"));
    EXPECT_TRUE(analytics.Progression(ProgressionStatus::Complete,
                                      {"WIN_LEVEL_12", "OPEN_GAME_COUNT_1"}, 81234));
    EXPECT_TRUE(analytics.Progression(ProgressionStatus::Start, {"Level 12"}));
    EXPECT_TRUE(analytics.Design("CLICK_RATE_PLAY_SCENE:SHOW_REVIEW_INAPP:LEVEL_20"));

    auto rows = ReadAnalytics(*db_);
    ASSERT_EQ(rows.size(), 6u);
    struct Want {
        std::int64_t at;
        const char* kind;
        const char* name;
        const char* detail;
    };
    // The details are compared as exact text, so parameters must keep the order of the call:
    // Version comes before Complete_Level, which sorting would reverse. A progression without a
    // score has no score field at all, rather than a zero.
    const Want want[] = {
        {now_ - 20, "initialize", "", "{}"},
        {now_ - 10, "event", "AND_LevelComplete_WIN",
         R"({"Version":"1.1.01","Complete_Level":"Win_level_12","Devices_Model":"Linux x86_64"})"},
        {now_, "user_property", "Player_Current_Screen", R"({"value":"AND_PlayScene_Level_12"})"},
        {now_, "progression", "Complete",
         R"({"names":["WIN_LEVEL_12","OPEN_GAME_COUNT_1"],"score":81234})"},
        {now_, "progression", "Start", R"({"names":["Level 12"]})"},
        {now_, "design", "CLICK_RATE_PLAY_SCENE:SHOW_REVIEW_INAPP:LEVEL_20", "{}"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].atMs, want[i].at);
        EXPECT_EQ(rows[i].kind, want[i].kind);
        EXPECT_EQ(rows[i].name, want[i].name);
        EXPECT_EQ(rows[i].detail, want[i].detail);
        // Four rows have the same time, so only the growing id shows the order in which they were
        // written.
        if (i > 0) {
            EXPECT_GT(rows[i].id, rows[i - 1].id);
        }
    }
    // The second argument is an exclusive lower bound on the id: after the fourth of six rows, two
    // are left.
    EXPECT_EQ(ReadAnalytics(*db_, rows[3].id).size(), 2u);
}

TEST_F(AnalyticsRecordTest, TextsAreStoredExactlyWhateverTheyHold) {
    DesktopAnalytics analytics(db_, [this] { return now_; });
    // The single quote would end an SQL string if the text were pasted into a statement, and the
    // double quote, newline, tab and backslash need escaping in JSON.
    const std::string hostile = "x'); DROP TABLE analytics; --\"\n\t\\";
    EXPECT_TRUE(analytics.LogEvent(hostile, {{hostile, hostile}}));
    EXPECT_TRUE(analytics.Design(hostile));
    auto rows = ReadAnalytics(*db_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, hostile);
    // Parsed rather than compared as text, so the check holds whichever valid JSON escapes were
    // written.
    auto detail = nlohmann::json::parse(rows[0].detail);
    EXPECT_EQ(detail.at(hostile).get<std::string>(), hostile);
    EXPECT_EQ(rows[1].name, hostile);
}

TEST_F(AnalyticsRecordTest, RecordsSurviveReopening) {
    {
        // The block destroys the service before db_ is reset, so both have let go of the database
        // when the file is opened again. The first row must then come from the file.
        DesktopAnalytics analytics(db_, [this] { return now_; });
        analytics.Design("A:B");
    }
    db_.reset();
    auto again = RecordsDb::Open(folder_.File("records.db"));
    ASSERT_TRUE(again);
    DesktopAnalytics analytics(again, [this] { return now_; });
    analytics.Design("C:D");
    auto rows = ReadAnalytics(*again);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "A:B");
    EXPECT_EQ(rows[1].name, "C:D");
}

// The desktop service and the fake refuse the same malformed calls, with the same lines.
TEST_F(AnalyticsRecordTest, MalformedCallsAreRefusedByBoth) {
    DesktopAnalytics desktop(db_, [this] { return now_; });
    FakeAnalytics fake;
    // Each call takes the Analytics interface, so one lambda can run against the desktop service
    // and the fake.
    struct Case {
        const char* name;
        std::function<bool(Analytics&)> call;
        const char* line;
    };
    const Case cases[] = {
        {"event without name", [](Analytics& a) { return a.LogEvent("", {}); },
         "Analytics: event without a name"},
        {"property without name", [](Analytics& a) { return a.SetUserProperty("", "v"); },
         "Analytics: user property without a name"},
        {"no progression names",
         [](Analytics& a) { return a.Progression(ProgressionStatus::Fail, {}); },
         "Analytics: progression needs one to three names, not 0"},
        {"four progression names",
         [](Analytics& a) {
             return a.Progression(ProgressionStatus::Fail, {"a", "b", "c", "d"});
         },
         "Analytics: progression needs one to three names, not 4"},
        {"empty progression name",
         [](Analytics& a) {
             return a.Progression(ProgressionStatus::Start, {"a", ""});
         },
         "Analytics: progression with an empty name"},
        {"design without id", [](Analytics& a) { return a.Design(""); },
         "Analytics: design event without a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a count of 2 means one line from each service and nothing left
        // over from an earlier case.
        Log::Clear();
        EXPECT_FALSE(c.call(desktop));
        EXPECT_FALSE(c.call(fake));
        EXPECT_EQ(Log::Count(c.line), 2);
    }
    // A refused call must leave no trace, neither a row in the database nor an entry in the fake's
    // lists.
    EXPECT_TRUE(ReadAnalytics(*db_).empty());
    EXPECT_TRUE(fake.events.empty());
    EXPECT_TRUE(fake.progressions.empty());
    EXPECT_TRUE(fake.designs.empty());
    EXPECT_TRUE(fake.properties.empty());
}

TEST_F(AnalyticsRecordTest, WithoutRecordsCallsFailWithALogLine) {
    // A null database is accepted when the service is built. The failure shows only when something
    // is to be written, as a false result and a log line.
    DesktopAnalytics analytics(nullptr, [this] { return now_; });
    EXPECT_FALSE(analytics.Design("A:B"));
    EXPECT_TRUE(Log::Contains("Analytics: no records to write to"));
}

TEST_F(AnalyticsRecordTest, UnopenableRecordsAreALogLineNotACrash) {
    // A folder where the file should be.
    auto db = RecordsDb::Open(folder_.Path());
    // Open reports failure by returning an empty pointer, so callers have to test it before use.
    // An empty path is told apart from a file that cannot be opened and has its own log line.
    EXPECT_FALSE(db);
    EXPECT_TRUE(Log::Contains("Records: cannot open the records: unable to open database file"));
    EXPECT_FALSE(RecordsDb::Open(""));
    EXPECT_TRUE(Log::Contains("Records: no data folder, records are off"));
}

TEST(FakeAnalyticsTest, KeepsCallsInOrder) {
    FakeAnalytics a;
    a.Initialize();
    a.SetUserProperty("Player_Current_Screen", "AND_HomeScene");
    a.SetUserProperty("Player_Current_Screen", "AND_MapScene");
    a.Progression(ProgressionStatus::Complete, {"WIN_LEVEL_3", "OPEN_GAME_COUNT_2"}, 500);
    a.LogEvent("AND_LevelComplete_LOSE", {{"Version", "1"}});
    EXPECT_EQ(a.initializeCalls, 1);
    // Two values were set under this name and the later one wins. A name that was never set gives
    // an empty optional, which differs from a property set to empty text.
    EXPECT_EQ(a.LastProperty("Player_Current_Screen"), "AND_MapScene");
    EXPECT_FALSE(a.LastProperty("other").has_value());
    ASSERT_EQ(a.progressions.size(), 1u);
    EXPECT_EQ(a.progressions[0].names[1], "OPEN_GAME_COUNT_2");
    EXPECT_EQ(a.progressions[0].score, 500);
    ASSERT_EQ(a.events.size(), 1u);
    EXPECT_EQ(a.events[0].params[0].first, "Version");
}

}  // namespace
}  // namespace velmora
