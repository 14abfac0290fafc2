#include <gtest/gtest.h>

#include "platform/services/UrlParts.h"

namespace velmora {
namespace {

TEST(UrlPartsTest, SplitsAnAddressIntoItsParts) {
    auto p = UrlParts::Parse("HTTPS://ann:pw@Games.example:08443/a/b?x=1&y=2#top");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->scheme, "https");
    EXPECT_EQ(p->user, "ann");
    EXPECT_EQ(p->password, "pw");
    EXPECT_EQ(p->host, "Games.example");
    EXPECT_EQ(p->port, "8443");
    EXPECT_EQ(p->path, "/a/b");
    EXPECT_EQ(p->query, "x=1&y=2");
    EXPECT_EQ(p->fragment, "top");
    EXPECT_EQ(p->PortNumber(), 8443);
    EXPECT_EQ(p->Loggable(), "https://Games.example:8443/a/b");
    EXPECT_EQ(p->Text(), "https://ann:pw@Games.example:8443/a/b?x=1&y=2#top");
}

TEST(UrlPartsTest, NormalFormsAreStable) {
    struct Case {
        const char* url;
        const char* normal;
    };
    const Case cases[] = {
        {"https://a.example", "https://a.example/"},
        {"https://a.example?q", "https://a.example/?q"},
        {"https://a.example#f", "https://a.example/#f"},
        {"https://a.example/x/./y/../z", "https://a.example/x/z"},
        {"https://a.example/x/..", "https://a.example/"},
        {"https://a.example/../../x", "https://a.example/x"},
        {"https://a.example/x/.?q=/../", "https://a.example/x/?q=/../"},
        {"https://a.example:/p", "https://a.example/p"},
        {"https://[::1]:8080/p", "https://[::1]:8080/p"},
        {"https://a.example/?#", "https://a.example/?#"},
        {"file:///etc/passwd", "file:///etc/passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto p = UrlParts::Parse(c.url);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->Text(), c.normal);
        auto again = UrlParts::Parse(p->Text());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->Text(), c.normal);
    }
}

TEST(UrlPartsTest, DefaultPortsByScheme) {
    EXPECT_EQ(UrlParts::Parse("https://a.example/")->PortNumber(), 443);
    EXPECT_EQ(UrlParts::Parse("http://a.example/")->PortNumber(), 80);
    EXPECT_EQ(UrlParts::Parse("ftp://a.example/")->PortNumber(), 0);
}

TEST(UrlPartsTest, RefusesWhatIsNotAnAbsoluteAddress) {
    const char* const refused[] = {
        "",
        "a.example/path",
        "//a.example/",
        "https:/a.example/",
        "javascript:alert(1)",
        "1http://a.example/",
        "ht tp://a.example/",
        "https://a.example/a b",
        "https://a.example/\t",
        "https://a.example/\xc3\xa9",
        "https://a b.example/",
        "https://a%2eexample/",
        "https://a.example:0/",
        "https://a.example:65536/",
        "https://a.example:12x/",
        "https://a.example:123456/",
        "https://[::1/",
        "https://[g::1]/",
        "https://[::1]x/",
        "https://user@:80/",
        "https://a.example\\@b.example/",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_EQ(UrlParts::Parse(url), std::nullopt);
    }
}

}  // namespace
}  // namespace velmora
