/*
 * Tests how the remote configuration starts: dependency check, registering the defaults, fetch,
 * activation and copying the values into the ad object and Configure. Each test prepares the fake
 * before Start(), pumps frames so the steps can run, and then reads the fields, the fake's
 * counters and the log. A field can hold its start value, a registered default or a server value,
 * and the tests pin which of these stands after each outcome.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "game/AdsFixture.h"
#include "platform/services/PlatformSettings.h"
#include "services/RemoteConfigSetup.h"

namespace velmora::test {
namespace {

// The ads world with a game server configured: the fake remote configuration stands for it.
struct ServerAdsWorld : AdsWorld {
    // The address has to be there before Start(), because without one nothing is fetched. The
    // settings are shared by the whole process, so the destructor puts them back for the next
    // test.
    ServerAdsWorld() { PlatformSettings::Current().serverUrl = "https://config.test/api/"; }
    ~ServerAdsWorld() { PlatformSettings::Reset(); }
};

// Log lines of the remote-configuration start, in the order they were written.
std::vector<std::string> RemoteLines(const TestWorld& w) {
    // "Fetch" also covers lines beginning with "Fetching", but "Latest Fetch" needs its own entry
    // because lines are matched from their first character.
    static const char* const kPrefixes[] = {"Could not resolve", "RemoteConfig", "Fetch",
                                            "Latest Fetch", "Remote data"};
    std::vector<std::string> out;
    for (const auto& line : w.LogLines()) {
        for (const char* p : kPrefixes) {
            // Searching backwards from position 0 can match only at the start of the line.
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                // Leaves after the first match, so a line is taken once at most.
                break;
            }
        }
    }
    return out;
}

TEST(RemoteConfig, RegistersTheTenDefaultsInOrder) {
    ServerAdsWorld t;
    t.Start();
    t.Pump(2);
    // Some of these differ from the start values of the fields, such as 999 against 1 for
    // MaxCountMenuHome and 4 against 5 for min_level_show_ads. The tests below use that to tell
    // whether the defaults were applied.
    const ConfigDefaults expected = {
        {"mapscene_show_menurate", ConfigValue(true)},
        {"mapscene_show_model", ConfigValue(1)},
        {"mapscene_showrate_timenumber", ConfigValue(9)},
        {"MaxCountMenuHome", ConfigValue(999)},
        {"MaxCountMenuWin", ConfigValue(1)},
        {"MaxCountMenuLose", ConfigValue(1)},
        {"MaxCountPause", ConfigValue(999)},
        {"min_level_show_rate", ConfigValue(15)},
        {"min_level_show_ads", ConfigValue(4)},
        {"max_rate_count", ConfigValue(5)},
    };
    EXPECT_EQ(t.remote.defaults, expected);
    EXPECT_EQ(t.remote.dependencyChecks, 1);
    EXPECT_EQ(t.remote.fetches, 1);
    EXPECT_EQ(t.remote.lastCacheExpiry, 0);
}

TEST(RemoteConfig, FirstLaunchWithoutNetworkKeepsTheStartValues) {
    ServerAdsWorld t;
    t.remote.nextOutcome = FetchOutcome::Failed;
    // The outcome and this record are set separately: the first picks the line about how the fetch
    // ended, the second the line that gives the reason.
    t.remote.nextInfo = {LastFetchStatus::Failure, FetchFailureReason::Error, 0, 0};
    t.Start();
    t.Pump(3);
    // These are start values and not the registered 999, 4 and 9: registering the defaults does
    // not touch the fields, and a failed fetch activates nothing.
    EXPECT_EQ(t.Admob().m_nMaxCountMenuHome, 1);
    EXPECT_EQ(t.Config().iMinLevel_ShowAdsFull, 5);
    EXPECT_EQ(t.Config().iMapScene_ShowRate_TimeNumber, 12);
    EXPECT_EQ(t.remote.activations, 0);
    EXPECT_EQ(RemoteLines(t.world),
              (std::vector<std::string>{"RemoteConfig configured and ready!", "Fetching data...",
                                        "Fetch encountered an error.",
                                        "Fetch failed for unknown reason"}));
}

TEST(RemoteConfig, ASuccessfulEmptyFetchGivesTheRegisteredDefaults) {
    ServerAdsWorld t;
    // The last number is a time in milliseconds since 1970; divided by 1000 and read as UTC it
    // gives the time in the final log line.
    t.remote.nextInfo = {LastFetchStatus::Success, FetchFailureReason::None, 0, 1'700'000'000'000};
    t.Start();
    t.Pump(3);
    // The server sent no values, so what activation brings into the fields is the registered
    // defaults.
    EXPECT_EQ(t.remote.activations, 1);
    EXPECT_EQ(t.Admob().m_nMaxCountMenuHome, 999);
    EXPECT_EQ(t.Admob().m_nMaxCountMenuWin, 1);
    EXPECT_EQ(t.Admob().m_nMaxCountMenuLose, 1);
    EXPECT_EQ(t.Admob().m_nMaxCountPause, 999);
    EXPECT_EQ(t.Config().iMinLevel_ShowAdsFull, 4);
    EXPECT_TRUE(t.Config().bMapScene_Show_MenuRate);
    EXPECT_EQ(t.Config().iMapScene_Show_Model, 1);
    EXPECT_EQ(t.Config().iMapScene_ShowRate_TimeNumber, 9);
    EXPECT_EQ(t.Config().iMinLevel_ShowRate, 15);
    EXPECT_EQ(t.Config().iMax_RateCount, 5);
    EXPECT_EQ(RemoteLines(t.world),
              (std::vector<std::string>{
                  "RemoteConfig configured and ready!", "Fetching data...",
                  "Fetch completed successfully!",
                  "Remote data loaded and ready (last fetch time 2023-11-14 22:13:20)."}));
}

TEST(RemoteConfig, ServerValuesLandInTheirFields) {
    ServerAdsWorld t;
    // Five of the ten keys are sent, each with a value other than its default, so a mix-up between
    // fields would show.
    t.remote.serverValues = {{"mapscene_show_menurate", ConfigValue(false)},
                             {"mapscene_show_model", ConfigValue(2)},
                             {"MaxCountMenuWin", ConfigValue(3)},
                             {"MaxCountMenuLose", ConfigValue(0)},
                             {"max_rate_count", ConfigValue(7)}};
    t.Start();
    t.Pump(3);
    EXPECT_FALSE(t.Config().bMapScene_Show_MenuRate);
    EXPECT_EQ(t.Config().iMapScene_Show_Model, 2);
    EXPECT_EQ(t.Admob().m_nMaxCountMenuWin, 3);
    // Zero is a valid count and must not be mistaken for a missing value, which would give 1.
    EXPECT_EQ(t.Admob().m_nMaxCountMenuLose, 0);
    EXPECT_EQ(t.Config().iMax_RateCount, 7);
    EXPECT_EQ(t.Admob().m_nMaxCountMenuHome, 999);  // not on the server: its default
}

TEST(RemoteConfig, IntegersAreReadAs64BitsAndTruncatedTo32) {
    // Keeping the low 32 bits turns 2^32 + 7 into 7. The same cut turns 0x1FFFFFFFF into
    // 0xFFFFFFFF, which is -1 as an int and so is refused, as is -3. 0x7FFFFFFF is the largest int
    // and passes unchanged.
    struct Case {
        std::int64_t server;
        int field;
    };
    // What comes out below zero is no count: the field keeps its value (5 at the start).
    for (const Case c : {Case{(std::int64_t{1} << 32) + 7, 7}, Case{0x1'FFFF'FFFFLL, 5},
                         Case{-3, 5}, Case{0x7FFF'FFFFLL, 0x7FFF'FFFF}}) {
        // A new world for each value brings the field back to 5; otherwise a refused value would
        // keep what the case before had set.
        ServerAdsWorld t;
        t.remote.serverValues = {{"min_level_show_ads", ConfigValue(c.server)}};
        t.Start();
        t.Pump(3);
        EXPECT_EQ(t.Config().iMinLevel_ShowAdsFull, c.field) << c.server;
    }
}

TEST(RemoteConfig, ValuesThatAreNoCountKeepTheFieldWithALine) {
    ServerAdsWorld t;
    // Tries text without a number, a negative number, a number in exponent form, an empty text,
    // and a valid one with spaces around it, which is still read as 6.
    t.remote.serverValues = {{"min_level_show_ads", ConfigValue("abc")},
                             {"MaxCountMenuWin", ConfigValue(-2)},
                             {"MaxCountMenuLose", ConfigValue("1e99")},
                             {"MaxCountPause", ConfigValue("")},
                             {"max_rate_count", ConfigValue(" 6 ")}};
    t.Start();
    t.Pump(3);
    EXPECT_EQ(t.Config().iMinLevel_ShowAdsFull, 5) << "not 0: the banner from level 1";
    EXPECT_EQ(t.Admob().m_nMaxCountMenuWin, 1) << "not an ad at every win";
    EXPECT_EQ(t.Admob().m_nMaxCountMenuLose, 1);
    // A refused value leaves the field as it was and does not fall back to the registered default,
    // which is 999 here.
    EXPECT_EQ(t.Admob().m_nMaxCountPause, 1);
    EXPECT_EQ(t.Config().iMax_RateCount, 6);
    // The line names the key, the text received and the value kept, so a bad entry on the server
    // can be found from the log.
    EXPECT_TRUE(
        t.world.Logged("RemoteConfig: \"min_level_show_ads\" = \"abc\" is not a count of zero or "
                       "more, keeping 5"));
    EXPECT_TRUE(t.world.Logged(
        "RemoteConfig: \"MaxCountMenuWin\" = \"-2\" is not a count of zero or more, keeping 1"));
}

TEST(RemoteConfig, FailedFetchesSayWhyAndChangeNothing) {
    struct Case {
        const char* name;
        FetchOutcome outcome;
        FetchInfo info;
        std::vector<std::string> tail;  // the lines after "Fetching data..."
    };
    // The throttle end of 86,400,000 ms is exactly one day after the start of 1970, hence the date
    // in the expected line. The reason Other adds no second line, unlike Error in the test of the
    // first launch.
    const Case cases[] = {
        {"cancelled, pending",
         FetchOutcome::Cancelled,
         {LastFetchStatus::Pending, FetchFailureReason::None, 0, 0},
         {"Fetch canceled.", "Latest Fetch call still pending."}},
        {"throttled",
         FetchOutcome::Failed,
         {LastFetchStatus::Failure, FetchFailureReason::Throttled, 86'400'000, 0},
         {"Fetch encountered an error.", "Fetch throttled until 1970-01-02 00:00:00"}},
        {"other reason",
         FetchOutcome::Failed,
         {LastFetchStatus::Failure, FetchFailureReason::Other, 0, 0},
         {"Fetch encountered an error."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerAdsWorld t;
        t.remote.nextOutcome = c.outcome;
        t.remote.nextInfo = c.info;
        t.Start();
        t.Pump(3);
        auto lines = RemoteLines(t.world);
        std::vector<std::string> expected = {"RemoteConfig configured and ready!",
                                             "Fetching data..."};
        // Comparing the whole list also catches extra lines, such as a success message after a
        // failure.
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(t.Admob().m_nMaxCountMenuHome, 1);
        EXPECT_EQ(t.remote.activations, 0);
    }
}

TEST(RemoteConfig, UnresolvedDependenciesStopBeforeTheDefaults) {
    ServerAdsWorld t;
    t.remote.dependencyStatus = DependencyStatus::UnavailableUpdateRequired;
    t.Start();
    t.Pump(3);
    EXPECT_EQ(RemoteLines(t.world),
              std::vector<std::string>{
                  "Could not resolve all Orvane dependencies: UnavailableUpdateRequired"});
    // The start breaks off at the dependency check, so there are neither defaults nor a fetch, and
    // one line is all that is logged.
    EXPECT_TRUE(t.remote.defaults.empty());
    EXPECT_EQ(t.remote.fetches, 0);
    // The setup object outlives the failure and keeps the status, so it can still be asked for
    // afterwards.
    EXPECT_EQ(t.Admob().RemoteSetup()->dependencyStatus,
              DependencyStatus::UnavailableUpdateRequired);
}

TEST(RemoteConfig, WithoutAServerAddressNothingIsFetchedAndNothingFails) {
    // Uses the plain ads world, as ServerAdsWorld would set an address.
    AdsWorld t;
    PlatformSettings::Current().serverUrl = "";
    t.Start();
    t.Pump(3);
    EXPECT_EQ(t.remote.fetches, 0);
    EXPECT_TRUE(t.world.Logged("RemoteConfig configured and ready!"));  // defaults stand
    // Looks for the word anywhere in the line, so "Latest Fetch" would be caught too.
    for (const std::string& line : RemoteLines(t.world))
        EXPECT_EQ(line.find("Fetch"), std::string::npos) << line;
    // The defaults are registered but not copied: without a fetch there is no activation, and the
    // field keeps 5 instead of 4.
    EXPECT_EQ(t.Config().iMinLevel_ShowAdsFull, 5);
    // Needed because AdsWorld is used directly here; the checks above do not end the test when
    // they fail, so this line is still reached.
    PlatformSettings::Reset();
}

TEST(RemoteConfig, AFetchThatEndsAfterTheAdObjectIsGoneIsDropped) {
    ServerAdsWorld t;
    // Keeps the fetch open until CompleteFetch(), which lets the test remove the ad object in
    // between.
    t.remote.autoComplete = false;
    t.Start();
    t.Pump(2);
    ASSERT_TRUE(t.remote.FetchWaiting());
    Destroy(&t.Admob().gameObject());
    // Gives the destruction its frames before the answer arrives; completing the fetch earlier
    // would test a living object.
    t.Pump();
    t.remote.CompleteFetch();
    t.Pump();
    EXPECT_FALSE(t.world.Logged("Fetch completed successfully!"));
    // Configure outlives the ad object, so a late answer that was still applied would show here as
    // 4.
    EXPECT_EQ(t.Config().iMinLevel_ShowAdsFull, 5);
}

}  // namespace
}  // namespace velmora::test
