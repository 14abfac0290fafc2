/*
 * Tests remote configuration from the single value up to the whole service. Fetched values are
 * first set aside, and Activate makes them the ones the getters read, with defaults filling the
 * gaps. Fetch and CheckDependencies answer through callbacks that run when the main thread's queue
 * is drained, so tests drain it before they look at a result. Most service tests use a fake web
 * client and a clock moved by hand, and one runs over the real client and a loopback server.
 * FakeRemoteConfig, whose outcome a test sets in advance, is checked last.
 */
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "LoopbackServer.h"
#include "ServiceTestSupport.h"
#include "platform/core/OutsideText.h"
#include "platform/services/ConfigTable.h"
#include "platform/services/CurlWebClient.h"
#include "platform/services/DesktopRemoteConfig.h"
#include "platform/services/FakeRemoteConfig.h"
#include "platform/services/FakeWebClient.h"

namespace velmora {
namespace {

// Text that cannot be read as the type asked for gives false or 0, not an error. A number must
// fill the whole text apart from surrounding spaces, so "12abc" gives 0 and not 12. Being nonzero
// does not make a text true: "999" reads as false.
TEST(ConfigValueTest, ReadsTextAsTheTypeAsked) {
    struct Case {
        const char* text;
        bool asBool;
        std::int64_t asLong;
    };
    // The largest 64-bit value has no exact double and would round up to 2^63, so whole numbers
    // cannot simply be read through a double. One more than that value does not fit and gives 0,
    // not the nearest limit.
    const Case cases[] = {
        {"true", true, 0},
        {"TRUE", true, 0},
        {"yes", true, 0},
        {"1", true, 1},
        {"false", false, 0},
        {"0", false, 0},
        {"", false, 0},
        {"maybe", false, 0},
        {"999", false, 999},
        {"-4", false, -4},
        {"+7", false, 7},
        {" 12 ", false, 12},
        {"12.9", false, 12},  // truncated toward zero
        {"-12.9", false, -12},
        {"1e3", false, 1000},
        {"9223372036854775807", false, INT64_MAX},
        {"-9223372036854775808", false, INT64_MIN},
        {"9223372036854775808", false, 0},  // does not fit
        {"1e300", false, 0},
        {"12abc", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigValue v(c.text);
        EXPECT_EQ(v.AsBool(), c.asBool);
        EXPECT_EQ(v.AsLong(), c.asLong);
    }
    EXPECT_DOUBLE_EQ(ConfigValue("2.5").AsDouble(), 2.5);
    // 2^40 does not fit in 32 bits, so this fails if the value is narrowed on the way in or out.
    EXPECT_EQ(ConfigValue(std::int64_t{1} << 40).AsLong(), std::int64_t{1} << 40);
    EXPECT_TRUE(ConfigValue(true).AsBool());
}

TEST(ConfigTableTest, ParsesTheServerDocument) {
    std::string error;
    auto values = ConfigTable::ParseDocument(
        R"({"flag": true, "off": false, "count": 9, "big": 9007199254740993,
            "neg": -9223372036854775808, "text": "hello", "quoted": "12",
            "real": 2.5, "none": null, "list": [1, 2]})",
        error);
    ASSERT_TRUE(values.has_value()) << error;
    auto& v = *values;
    EXPECT_TRUE(v.at("flag").AsBool());
    EXPECT_FALSE(v.at("off").AsBool());
    EXPECT_EQ(v.at("count").AsLong(), 9);
    // Beyond 2^53 a double would round; the digits must survive.
    EXPECT_EQ(v.at("big").AsLong(), 9007199254740993LL);
    EXPECT_EQ(v.at("neg").AsLong(), INT64_MIN);
    EXPECT_EQ(v.at("text").Text(), "hello");
    EXPECT_EQ(v.at("quoted").AsLong(), 12);
    EXPECT_DOUBLE_EQ(v.at("real").AsDouble(), 2.5);
    // A null entry is left out instead of being stored as empty text, so a default with the same
    // name would still apply.
    EXPECT_EQ(v.count("none"), 0u);
    // A list is kept as compact JSON text, which is why the space after the comma is gone.
    EXPECT_EQ(v.at("list").Text(), "[1,2]");
}

TEST(ConfigTableTest, KeysAndValuesOfAnyLengthAreKeptShort) {
    // The document is too big in several ways at once: a value of a million characters, a key of
    // ten thousand, a list whose text is over a hundred thousand, and more than a thousand keys.
    nlohmann::json doc = {{"min_level_show_ads", std::string(1'000'000, '4')},
                          {std::string(10'000, 'k'), 1},
                          {"nested", nlohmann::json::array({std::string(100'000, 'x')})}};
    // By default nlohmann::json keeps object keys sorted, so names starting with "zz" are written
    // last. min_level_show_ads is then still among the keys kept when the table reaches kMaxKeys.
    for (int i = 0; i < 1000; ++i) doc["zz" + std::to_string(i)] = i;  // after the others
    std::string error;
    auto values = ConfigTable::ParseDocument(doc.dump(), error);
    ASSERT_TRUE(values.has_value()) << error;
    EXPECT_EQ(values->size(), ConfigTable::kMaxKeys);
    // An overlong value is cut to exactly the limit and kept, not dropped with its key.
    EXPECT_EQ(values->at("min_level_show_ads").Text().size(), OutsideText::kConfigValue);
    for (auto& [key, value] : *values) {
        EXPECT_LE(key.size(), OutsideText::kConfigKey);
        EXPECT_LE(value.Text().size(), OutsideText::kConfigValue);
    }
}

// There are two kinds of refusal: text that does not parse as JSON, and valid JSON whose top level
// is not an object. Extra text after a complete object counts as the first kind.
TEST(ConfigTableTest, RefusesDocumentsThatAreNotObjects) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"", "answer is not JSON"},
        {"{\"a\": ", "answer is not JSON"},
        {"<html>502 Bad Gateway</html>", "answer is not JSON"},
        {"{\"a\": 1} trailing", "answer is not JSON"},
        {"[1, 2, 3]", "answer is not a JSON object"},
        {"42", "answer is not a JSON object"},
        {"\"text\"", "answer is not a JSON object"},
        {"null", "answer is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(ConfigTable::ParseDocument(c.json, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

TEST(ConfigTableTest, ActiveValuesWinOverDefaultsOnlyAfterActivation) {
    ConfigTable t;
    t.SetDefaults({{"MaxCountMenuHome", 999}, {"mapscene_show_menurate", true}});
    EXPECT_EQ(t.GetLong("MaxCountMenuHome"), 999);
    EXPECT_EQ(t.GetLong("unknown"), 0);
    EXPECT_FALSE(t.GetBool("unknown"));
    EXPECT_FALSE(t.Activate());  // nothing fetched yet
    // Storing fetched values does not change what the getters return: the default 999 stays until
    // Activate, and only then does 3 take over.
    t.SetFetched({{"MaxCountMenuHome", ConfigValue("3")}});
    EXPECT_EQ(t.GetLong("MaxCountMenuHome"), 999);
    EXPECT_TRUE(t.Activate());
    EXPECT_EQ(t.GetLong("MaxCountMenuHome"), 3);
    EXPECT_TRUE(t.GetBool("mapscene_show_menurate"));  // not on the server: the default
    // Activate returns true only when it puts newly fetched values to use. The same set was
    // activated above, so a second call returns false.
    EXPECT_FALSE(t.Activate());
}

// The desktop service over a fake web client and a clock the test moves.
class DesktopRemoteConfigTest : public svctest::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The address ends in a slash, and url_ below expects exactly one slash before the file
        // name.
        PlatformSettings::Current().serverUrl = "https://config.test/api/";
        PlatformSettings::Current().remoteConfigThrottleSeconds = 60;
    }

    // Returns an empty optional if no answer came during the drain. The callback writes to a local
    // of this function, so do not use it while web_.hold is set: an answer released later would
    // write to a variable that no longer exists.
    std::optional<FetchOutcome> FetchNow(DesktopRemoteConfig& rc, std::int64_t expiry = 0) {
        std::optional<FetchOutcome> outcome;
        rc.Fetch(expiry, [&](FetchOutcome o) { outcome = o; });
        svctest::DrainMainThread();
        return outcome;
    }

    const std::string url_ = "https://config.test/api/remoteconfig.json";
    FakeWebClient web_;
    std::int64_t now_ = 1'700'000'000'000;
    // Declared after web_ and now_, which it uses, so both are built before it and destroyed after
    // it. It is also built before SetUp runs, so the address set there can only take effect if the
    // service reads the settings later than its constructor.
    DesktopRemoteConfig rc_{web_, [this] { return now_; }};
};

TEST_F(DesktopRemoteConfigTest, DependencyCheckAnswersAvailableLater) {
    std::optional<DependencyStatus> status;
    rc_.CheckDependencies([&](DependencyStatus s) { status = s; });
    // The answer must not arrive inside the call itself, so the status is still empty until the
    // queue is drained.
    EXPECT_FALSE(status.has_value());
    svctest::DrainMainThread();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, DependencyStatus::Available);
    EXPECT_STREQ(DependencyStatusName(*status), "Available");
}

TEST_F(DesktopRemoteConfigTest, SuccessfulFetchIsReadAfterActivation) {
    rc_.SetDefaults({{"min_level_show_ads", 4}, {"MaxCountMenuHome", 999}});
    web_.SetText(url_, R"({"min_level_show_ads": 7, "huge": 8589934592})");
    // Holding the answer back keeps the fetch under way long enough to see the Pending status.
    web_.hold = true;
    std::optional<FetchOutcome> outcome;
    rc_.Fetch(0, [&](FetchOutcome o) { outcome = o; });
    EXPECT_EQ(rc_.Info().status, LastFetchStatus::Pending);
    web_.ReleaseAll();
    svctest::DrainMainThread();
    ASSERT_EQ(outcome, FetchOutcome::Completed);
    FetchInfo info = rc_.Info();
    EXPECT_EQ(info.status, LastFetchStatus::Success);
    EXPECT_EQ(info.fetchTimeMs, now_);
    EXPECT_EQ(rc_.GetLong("min_level_show_ads"), 4);  // fetched, not yet active
    EXPECT_TRUE(rc_.Activate());
    EXPECT_EQ(rc_.GetLong("min_level_show_ads"), 7);
    EXPECT_EQ(rc_.GetLong("MaxCountMenuHome"), 999);
    // 8589934592 is 2^33, so this fails if a value from the server passes through a 32-bit
    // integer.
    EXPECT_EQ(rc_.GetLong("huge"), 8589934592LL);
    EXPECT_EQ(web_.requests, std::vector<std::string>{url_});
}

TEST_F(DesktopRemoteConfigTest, FailuresReportTheirReason) {
    struct Case {
        const char* name;
        std::function<void(FakeWebClient&, const std::string&)> serve;
        FetchFailureReason reason;
        const char* logLine;
    };
    // The reason separates two kinds of failure. No connection or an HTTP 500 is Error, while an
    // answer that arrives but cannot be used as a document is Other.
    const Case cases[] = {
        {"server down",
         [](FakeWebClient& w, const std::string& u) { w.SetFailure(u, "could not connect"); },
         FetchFailureReason::Error, "RemoteConfig: fetch failed: could not connect"},
        {"server error", [](FakeWebClient& w, const std::string& u) { w.SetText(u, "oops", 500); },
         FetchFailureReason::Error, "RemoteConfig: fetch failed: HTTP 500"},
        {"bad json", [](FakeWebClient& w, const std::string& u) { w.SetText(u, "{\"a\": "); },
         FetchFailureReason::Other, "RemoteConfig: answer is not JSON"},
        {"array", [](FakeWebClient& w, const std::string& u) { w.SetText(u, "[]"); },
         FetchFailureReason::Other, "RemoteConfig: answer is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        // A new service for each case, so status, reason and values from the case before cannot
        // make this one pass.
        DesktopRemoteConfig rc(web_, [this] { return now_; });
        rc.SetDefaults({{"max_rate_count", 5}});
        c.serve(web_, url_);
        EXPECT_EQ(FetchNow(rc), FetchOutcome::Failed);
        EXPECT_EQ(rc.Info().status, LastFetchStatus::Failure);
        EXPECT_EQ(rc.Info().reason, c.reason);
        // A failed fetch does not count as a fetch time, so the field keeps its initial 0.
        EXPECT_EQ(rc.Info().fetchTimeMs, 0);
        EXPECT_FALSE(rc.Activate());
        EXPECT_EQ(rc.GetLong("max_rate_count"), 5);
        EXPECT_TRUE(Log::Contains(c.logLine));
    }
}

TEST_F(DesktopRemoteConfigTest, ServerThrottleHoldsOffFetchesUntilItEnds) {
    web_.SetText(url_, "slow down", 429);
    EXPECT_EQ(FetchNow(rc_), FetchOutcome::Failed);
    EXPECT_EQ(rc_.Info().reason, FetchFailureReason::Throttled);
    // The throttle is set in seconds and reported in milliseconds: 60 s after now_ is now_ +
    // 60,000.
    EXPECT_EQ(rc_.Info().throttledEndMs, now_ + 60'000);

    // From here the server would answer properly, so a further failure can only come from the
    // throttle.
    web_.SetText(url_, R"({"a": 1})");
    now_ += 59'999;
    EXPECT_EQ(FetchNow(rc_), FetchOutcome::Failed);  // not even asked
    EXPECT_EQ(rc_.Info().reason, FetchFailureReason::Throttled);
    EXPECT_EQ(web_.CountRequests(url_), 1);

    // This brings the clock to exactly 60,000 ms after the refusal. The end time itself is already
    // free, so the second request goes out.
    now_ += 1;
    EXPECT_EQ(FetchNow(rc_), FetchOutcome::Completed);
    EXPECT_EQ(rc_.Info().status, LastFetchStatus::Success);
    EXPECT_EQ(web_.CountRequests(url_), 2);
}

TEST_F(DesktopRemoteConfigTest, CacheExpiryDecidesWhetherTheServerIsAsked) {
    web_.SetText(url_, R"({"a": 1})");
    EXPECT_EQ(FetchNow(rc_, 3600), FetchOutcome::Completed);
    // The expiry is in seconds and the clock in milliseconds, so 3600 means 3,600,000 ms. One
    // millisecond short of that, the fetch still reports Completed but sends no request.
    now_ += 3'599'999;
    EXPECT_EQ(FetchNow(rc_, 3600), FetchOutcome::Completed);
    EXPECT_EQ(web_.CountRequests(url_), 1);
    // At exactly 3,600,000 ms the earlier answer has expired and the server is asked a second
    // time. The fetch with expiry 0 right after it makes the third request.
    now_ += 1;
    EXPECT_EQ(FetchNow(rc_, 3600), FetchOutcome::Completed);
    EXPECT_EQ(FetchNow(rc_, 0), FetchOutcome::Completed);  // zero: always fetch
    EXPECT_EQ(web_.CountRequests(url_), 3);
}

TEST_F(DesktopRemoteConfigTest, SecondFetchWhileOneIsUnderWayJoinsIt) {
    web_.SetText(url_, R"({"a": 1})");
    web_.hold = true;
    int done = 0;
    // The counter goes up only for Completed, so reaching 2 shows that both callers were answered,
    // and answered with success, from the single waiting request.
    rc_.Fetch(0, [&](FetchOutcome o) { done += o == FetchOutcome::Completed; });
    rc_.Fetch(0, [&](FetchOutcome o) { done += o == FetchOutcome::Completed; });
    EXPECT_EQ(web_.Waiting(), 1);
    web_.ReleaseAll();
    svctest::DrainMainThread();
    EXPECT_EQ(done, 2);
}

TEST_F(DesktopRemoteConfigTest, AnswerArrivingAfterTheServiceIsGoneIsDropped) {
    web_.SetText(url_, R"({"a": 1})");
    web_.hold = true;
    // Declared outside the block so that it outlives the service. A callback that wrongly ran
    // would then set a live variable and fail the check instead of writing to dead memory.
    bool called = false;
    {
        DesktopRemoteConfig rc(web_, [this] { return now_; });
        rc.Fetch(0, [&](FetchOutcome) { called = true; });
    }
    web_.ReleaseAll();
    svctest::DrainMainThread();
    EXPECT_FALSE(called);
}

// The whole path once, over the real web client and a loopback server.
TEST_F(DesktopRemoteConfigTest, FetchesFromTheConfiguredServer) {
    svctest::LoopbackServer server;
    server.http.Get("/api/remoteconfig.json", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"MaxCountMenuWin": 3, "mapscene_show_menurate": false})",
                      "application/json");
    });
    ASSERT_TRUE(server.Start());
    // This address has no slash at its end, unlike the one in SetUp, yet the request must still
    // reach /api/remoteconfig.json.
    PlatformSettings::Current().serverUrl = server.Url("/api");
    CurlWebClient web;
    // No clock is passed here, so the test cannot know the fetch time and checks only that it is
    // above 0.
    DesktopRemoteConfig rc(web);
    rc.SetDefaults({{"MaxCountMenuWin", 1}, {"mapscene_show_menurate", true}});
    std::optional<FetchOutcome> outcome;
    rc.Fetch(0, [&](FetchOutcome o) { outcome = o; });
    // The answer comes from a real transfer at an unknown moment, so the main thread is pumped
    // until it arrives; a single drain could be too early.
    ASSERT_TRUE(svctest::PumpUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, FetchOutcome::Completed);
    rc.Activate();
    // The server's 3 and false both differ from the defaults 1 and true, so these reads cannot
    // pass on defaults alone.
    EXPECT_EQ(rc.GetLong("MaxCountMenuWin"), 3);
    EXPECT_FALSE(rc.GetBool("mapscene_show_menurate"));
    EXPECT_GT(rc.Info().fetchTimeMs, 0);
}

TEST(FakeRemoteConfigTest, TestChoosesTheOutcome) {
    FakeRemoteConfig rc;
    rc.SetDefaults({{"min_level_show_ads", 4}});
    rc.serverValues = {{"min_level_show_ads", ConfigValue("6")}};
    // With autoComplete off, the fetch stays Pending through a drain until CompleteFetch is
    // called. Even then the callback goes through the main thread's queue, so a second drain is
    // needed.
    rc.autoComplete = false;
    rc.nextOutcome = FetchOutcome::Failed;
    rc.nextInfo = {LastFetchStatus::Failure, FetchFailureReason::Throttled, 123456, 0};
    std::optional<FetchOutcome> outcome;
    rc.Fetch(0, [&](FetchOutcome o) { outcome = o; });
    EXPECT_EQ(rc.Info().status, LastFetchStatus::Pending);
    svctest::DrainMainThread();
    EXPECT_FALSE(outcome.has_value());
    rc.CompleteFetch();
    svctest::DrainMainThread();
    EXPECT_EQ(outcome, FetchOutcome::Failed);
    EXPECT_EQ(rc.Info().reason, FetchFailureReason::Throttled);
    EXPECT_EQ(rc.Info().throttledEndMs, 123456);
    // serverValues was filled in, but a failed outcome must not make it available, so the default
    // 4 remains.
    EXPECT_FALSE(rc.Activate());
    EXPECT_EQ(rc.GetLong("min_level_show_ads"), 4);

    rc.autoComplete = true;
    rc.nextOutcome = FetchOutcome::Completed;
    rc.nextInfo = {LastFetchStatus::Success, FetchFailureReason::None, 0, 99};
    // A fetch without a callback is allowed, and its values can still be activated.
    rc.Fetch(0, nullptr);
    svctest::DrainMainThread();
    EXPECT_TRUE(rc.Activate());
    EXPECT_EQ(rc.GetLong("min_level_show_ads"), 6);
    EXPECT_EQ(rc.fetches, 2);
    EXPECT_EQ(rc.lastCacheExpiry, 0);
}

}  // namespace
}  // namespace velmora
