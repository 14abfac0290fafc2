#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "platform/services/DesktopSystem.h"
#include "platform/services/FakeSystem.h"
#include "platform/services/UrlPolicy.h"

namespace velmora {
namespace {

TEST(UrlPolicyTest, HttpsAndStorePagesPassInTheirNormalForm) {
    struct Case {
        const char* url;
        const char* normal;
    };
    const Case cases[] = {
        {"https://velmora.example/games", "https://velmora.example/games"},
        {"HTTPS://Velmora.Example/a?b=c", "https://Velmora.Example/a?b=c"},
        {"https://velmora.example", "https://velmora.example/"},
        {"market://details?id=com.velmora.jewels", "market://details?id=com.velmora.jewels"},
        {"market://details?id=a_b.C9", "market://details?id=a_b.C9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto checked = UrlPolicy::Check(c.url);
        ASSERT_TRUE(checked.has_value());
        EXPECT_EQ(*checked, c.normal);
    }
}

TEST(UrlPolicyTest, HostileAndForeignAddressesAreRefused) {
    const std::string longPackage(256, 'a');
    const std::string longUrl =
        "https://velmora.example/" + std::string(UrlPolicy::kMaxLength, 'a');
    const std::string cases[] = {
        "",
        "http://velmora.example/",  // plain http
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://velmora.example/x",
        "--help",  // would be an option to the opener
        "-https://velmora.example/",
        "https://velmora.example/a b",  // space
        "https://velmora.example/\n",   // control character
        std::string("https://velmora.example/\0x", 25),
        "https://user:secret@velmora.example/",  // credentials
        "https://user@velmora.example/",
        "https:///nohost",
        "https://velmora.example/\xc3\xa9",  // raw non-ASCII bytes
        "market://details?id=",
        "market://details?id=a",  // package too short
        "market://details?id=" + longPackage,
        "market://details?id=com.velmora;rm -rf ~",
        "market://details?id=com.velmora&referrer=x",
        "market://details?id=com/velmora",
        "market://search?q=velmora",
        "intent://details?id=com.velmora#Intent;end",
        "$(touch /tmp/owned)",
        "`reboot`",
        longUrl,
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(UrlPolicy::Check(url).has_value());
    }
}

TEST(UrlPolicyTest, PackageIds) {
    EXPECT_TRUE(UrlPolicy::IsPackageId("com.velmora.jewels"));
    EXPECT_TRUE(UrlPolicy::IsPackageId("ab"));
    EXPECT_TRUE(UrlPolicy::IsPackageId(std::string(255, 'z')));
    EXPECT_FALSE(UrlPolicy::IsPackageId("a"));
    EXPECT_FALSE(UrlPolicy::IsPackageId(std::string(256, 'z')));
    EXPECT_FALSE(UrlPolicy::IsPackageId("com.velmora-jewels"));
    EXPECT_FALSE(UrlPolicy::IsPackageId("com velmora"));
}

class DesktopSystemTest : public svctest::ServiceTest {};

TEST_F(DesktopSystemTest, OpensCheckedAddressesThroughTheLauncherOnly) {
    std::vector<std::string> launched;
    DesktopSystem system([&](const std::string& a) {
        launched.push_back(a);
        return true;
    });
    EXPECT_TRUE(system.OpenUrl("https://velmora.example/help"));
    EXPECT_TRUE(system.OpenUrl(StorePageUrl("com.velmora.jewels")));
    EXPECT_FALSE(system.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(system.OpenUrl("--new-window https://x.example/"));
    // A store page opens as the store's web page on a desktop.
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], "https://velmora.example/help");
    EXPECT_EQ(launched[1], "https://play.google.com/store/apps/details?id=com.velmora.jewels");
    EXPECT_EQ(system.LastOpened(), launched[1]);
    EXPECT_EQ(Log::Count("System: refused to open an address that is not https or a store page"),
              2);
}

TEST_F(DesktopSystemTest, LauncherFailureIsAFailure) {
    DesktopSystem system([](const std::string&) { return false; });
    EXPECT_FALSE(system.OpenUrl("https://velmora.example/"));
    EXPECT_TRUE(Log::Contains("System: could not open https://velmora.example/"));
}

TEST_F(DesktopSystemTest, QuitPackageModelScreen) {
    DesktopSystem system([](const std::string&) { return true; });
    EXPECT_FALSE(system.QuitRequested());
    system.Quit();
    EXPECT_TRUE(system.QuitRequested());

    PlatformSettings::Current().packageId = "org.example.test";
    EXPECT_EQ(system.PackageId(), "org.example.test");

    EXPECT_FALSE(system.DeviceModel().empty());
    PlatformSettings::Current().deviceModel = "Pixel Test";
    EXPECT_EQ(system.DeviceModel(), "Pixel Test");

    EXPECT_EQ(system.ScreenPixels().width, 480);
    EXPECT_EQ(system.ScreenPixels().height, 800);
    system.SetScreenPixels(1080, 1920);
    system.SetScreenPixels(0, -5);  // a minimised window reports nonsense; keep the last size
    EXPECT_EQ(system.ScreenPixels().width, 1080);
    EXPECT_EQ(system.ScreenPixels().height, 1920);
}

TEST_F(DesktopSystemTest, LocalClockAgreesWithItsOwnOffset) {
    // Whatever the machine's zone, local wall time minus the offset is the UTC instant.
    for (std::int64_t ms : {0LL, 1609459200123LL, 1719835199999LL}) {
        LocalClock c = DesktopSystem::ClockAt(ms);
        EXPECT_EQ((CivilSeconds(c.local) - c.utcOffsetSeconds) * 1000 + c.millisecond, ms);
    }
}

TEST(CivilSecondsTest, KnownDates) {
    EXPECT_EQ(CivilSeconds({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(CivilSeconds({2021, 1, 1, 0, 0, 0}), 1609459200);
    EXPECT_EQ(CivilSeconds({2024, 2, 29, 23, 59, 59}), 1709251199);
    EXPECT_EQ(CivilSeconds({1969, 12, 31, 23, 59, 59}), -1);
}

TEST(FakeSystemTest, ClockStepsAcrossMidnightAndYear) {
    FakeSystem system;
    system.SetLocalTime({2023, 12, 31, 23, 59, 59}, 3600, 500);
    std::int64_t before = system.Now().unixMs;
    system.AdvanceMs(1500);
    EXPECT_EQ(system.Now().unixMs, before + 1500);
    EXPECT_EQ(system.Now().local.year, 2024);
    EXPECT_EQ(system.Now().local.month, 1);
    EXPECT_EQ(system.Now().local.day, 1);
    EXPECT_EQ(system.Now().local.second, 1);
    EXPECT_EQ(system.Now().millisecond, 0);
}

TEST(FakeSystemTest, FollowsTheSameAddressRules) {
    FakeSystem system;
    EXPECT_TRUE(system.OpenUrl(StorePageUrl("com.velmora.jewels")));
    EXPECT_FALSE(system.OpenUrl("http://velmora.example/"));
    ASSERT_EQ(system.opened.size(), 1u);
    EXPECT_EQ(system.opened[0], "market://details?id=com.velmora.jewels");
    EXPECT_EQ(system.refused, 1);
}

}  // namespace
}  // namespace velmora
