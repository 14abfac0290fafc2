// Addresses the address-policy fuzzer found passing with a normal form we would refuse,
// or that a second reading turns into another host.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/UrlPolicy.h"

namespace velmora {
namespace {

TEST(UrlFuzzRegression, PercentEscapedBytesInTheHostNeverComeBackRaw) {
    const char* const refused[] = {
        "https://tpsfffnfff%fffffFFFF/",    // the fuzzer's shape: "%ff" in the host
        "https://shop.example%c3%a9/",      // an escaped non-ASCII letter
        "https://%e2%80%8bgames.example/",  // an escaped zero-width space
        "https://%313333/..a",              // decodes to a number, read again as 0.0.52.21
        "https://%31%32%37.0.0.1/",         // loopback, spelled so no check would see it
        "https://user%40games.example@x/",  // an escaped at sign before a user name
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_EQ(UrlPolicy::Check(url), std::nullopt);
    }
}

TEST(UrlFuzzRegression, AcceptedAddressesAreStableWhenCheckedAgain) {
    const char* const accepted[] = {
        "https://games.example/pictures/a.png?x=1#f",
        "https://GAMES.example:443/a%20b",
        "https://[::1]/a",
        "https://xn--bcher-kva.example/",
    };
    for (const char* url : accepted) {
        SCOPED_TRACE(url);
        auto checked = UrlPolicy::Check(url);
        ASSERT_TRUE(checked.has_value());
        EXPECT_EQ(UrlPolicy::Check(*checked), checked);
    }
}

}  // namespace
}  // namespace velmora
