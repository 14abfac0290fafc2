#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "LoopbackServer.h"
#include "PictureFixtures.h"
#include "ServiceTestSupport.h"
#include "platform/services/CurlWebClient.h"

namespace velmora {
namespace {

using svctest::LoopbackServer;
using svctest::PumpUntil;

constexpr size_t kTextLimit = 4096;
constexpr size_t kPictureLimit = 64 * 1024;

// A 3 x 2 picture with a distinct colour in every pixel, so a flipped or swizzled
// decode shows.
const std::vector<Rgba> kPixels = {
    MakeRgba(255, 0, 0),      MakeRgba(0, 255, 0),    MakeRgba(0, 0, 255),
    MakeRgba(10, 20, 30, 40), MakeRgba(200, 100, 50), MakeRgba(255, 255, 255, 0),
};

class CurlWebClientTest : public svctest::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        png_ = svctest::EncodePicture(3, 2, kPixels);
        ASSERT_FALSE(png_.empty());
        auto& s = server_.http;
        s.Get("/hello", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello, velmora", "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            server_.HoldUntilReleased();
            r.set_content("late", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(kTextLimit + 1, 'x'), "text/plain");
        });
        s.Get("/exact", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(kTextLimit, 'x'), "text/plain");
        });
        // No Content-Length: only counting the bytes as they arrive can catch this one.
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain",
                                           [](size_t offset, httplib::DataSink& sink) {
                                               if (offset >= 4 * kTextLimit) {
                                                   sink.done();
                                                   return true;
                                               }
                                               std::string part(1000, 'y');
                                               return sink.write(part.data(), part.size());
                                           });
        });
        s.Get("/to-hello",
              [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
        s.Get("/to-https", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("https://127.0.0.1:" + std::to_string(server_.Port()) + "/hello");
        });
        // The same scheme on another host or port: a decoy's answers must not be taken for
        // the server's.
        s.Get("/to-other-port", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("http://127.0.0.1:" + std::to_string(server_.Port() + 1) + "/hello");
        });
        s.Get("/to-other-host", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("http://localhost:" + std::to_string(server_.Port()) + "/hello");
        });
        s.Get("/to-self-by-full-address", [this](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("http://127.0.0.1:" + std::to_string(server_.Port()) + "/hello");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("file:///etc/passwd");
        });
        s.Get("/loop",
              [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
        s.Get("/page.html", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html><body>not a picture</body></html>", "image/png");
        });
        s.Get("/picture.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(png_, "image/png");
        });
        s.Get("/huge.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(svctest::WithPngSize(png_, 5000, 5000), "image/png");
        });
        s.Get("/truncated.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(png_.substr(0, 40), "image/png");
        });
        s.Get("/big-picture.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(kPictureLimit + 1, '\0'), "image/png");
        });
        ASSERT_TRUE(server_.Start());
        limits_.connectTimeoutMs = 5000;
        limits_.totalTimeoutMs = 20000;
        limits_.maxTextBytes = kTextLimit;
        limits_.maxPictureBytes = kPictureLimit;
    }

    WebAnswer GetText(CurlWebClient& client, const std::string& url) {
        std::optional<WebAnswer> got;
        client.GetText(url, [&](WebAnswer a) { got = std::move(a); });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(WebAnswer{});
    }

    PictureAnswer GetPicture(CurlWebClient& client, const std::string& url) {
        std::optional<PictureAnswer> got;
        client.GetPicture(url, [&](PictureAnswer a) { got = std::move(a); });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(PictureAnswer{});
    }

    LoopbackServer server_;
    WebLimits limits_;
    std::string png_;
};

TEST_F(CurlWebClientTest, TextAnswerArrivesOnTheMainThreadOnlyWhenPumped) {
    CurlWebClient client(limits_);
    bool done = false;
    WebAnswer answer;
    client.GetText(server_.Url("/hello"), [&](WebAnswer a) {
        answer = std::move(a);
        done = true;
    });
    EXPECT_FALSE(done);  // never inside the call
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "hello, velmora");
    EXPECT_TRUE(answer.error.empty());
}

TEST_F(CurlWebClientTest, FailuresCarryAReasonAndWriteALogLine) {
    CurlWebClient client(limits_);
    struct Case {
        const char* path;
        const char* reason;
        int status;
    };
    const Case cases[] = {
        {"/missing", "HTTP 404", 404},
        {"/big", "answer larger than 4096 bytes", 200},
        {"/big-chunked", "answer larger than 4096 bytes", 200},
        {"/to-https", "redirect to another scheme refused", 302},
        {"/to-file", "redirect to another scheme refused", 302},
        {"/to-other-port", "redirect to another host refused", 302},
        {"/to-other-host", "redirect to another host refused", 302},
        {"/loop", "too many redirects", 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Log::Clear();
        WebAnswer a = GetText(client, server_.Url(c.path));
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.error, c.reason);
        EXPECT_EQ(a.status, c.status);
        EXPECT_TRUE(a.body.empty());
        EXPECT_TRUE(
            Log::Contains("WebClient: GET " + server_.Url(c.path) + " failed: " + c.reason));
    }
}

TEST_F(CurlWebClientTest, AnswerOfExactlyTheLimitIsAccepted) {
    CurlWebClient client(limits_);
    WebAnswer a = GetText(client, server_.Url("/exact"));
    EXPECT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.body.size(), kTextLimit);
}

TEST_F(CurlWebClientTest, RedirectWithinTheSameSchemeIsFollowed) {
    CurlWebClient client(limits_);
    for (const char* path : {"/to-hello", "/to-self-by-full-address"}) {
        SCOPED_TRACE(path);
        WebAnswer a = GetText(client, server_.Url(path));
        EXPECT_TRUE(a.ok) << a.error;
        EXPECT_EQ(a.body, "hello, velmora");
    }
}

TEST_F(CurlWebClientTest, SlowServerTimesOut) {
    limits_.totalTimeoutMs = 200;
    CurlWebClient client(limits_);
    WebAnswer a = GetText(client, server_.Url("/slow"));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "timed out");
}

TEST_F(CurlWebClientTest, RefusedConnectionIsAFailure) {
    // A socket that is bound but not listening: the port is ours, and connecting to it
    // is refused at once.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    int port = ntohs(addr.sin_port);

    CurlWebClient client(limits_);
    WebAnswer a = GetText(client, "http://127.0.0.1:" + std::to_string(port) + "/hello");
    ::close(fd);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "could not connect");
    EXPECT_EQ(a.status, 0);
}

TEST_F(CurlWebClientTest, AddressesOtherThanHttpAreRefusedBeforeAnyRequest) {
    CurlWebClient client(limits_);
    struct Case {
        const char* url;
        const char* reason;
    };
    const Case cases[] = {
        {"file:///etc/passwd", "only http and https addresses are fetched"},
        {"ftp://127.0.0.1/x", "only http and https addresses are fetched"},
        {"not an address", "not a valid address"},
        {"", "not a valid address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        bool done = false;
        WebAnswer a;
        client.GetText(c.url, [&](WebAnswer got) {
            a = std::move(got);
            done = true;
        });
        EXPECT_FALSE(done);
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.error, c.reason);
    }
}

TEST_F(CurlWebClientTest, SmallPngDecodesToItsPixels) {
    CurlWebClient client(limits_);
    PictureAnswer a = GetPicture(client, server_.Url("/picture.png"));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.picture.w, 3);
    EXPECT_EQ(a.picture.h, 2);
    EXPECT_EQ(a.picture.px, kPixels);
    EXPECT_FLOAT_EQ(a.picture.pivotX, 0.5f);
    EXPECT_FLOAT_EQ(a.picture.pivotY, 0.5f);
    EXPECT_FLOAT_EQ(a.picture.pixelsPerUnit, 100.0f);
}

TEST_F(CurlWebClientTest, PicturesThatCannotBeShownAreFailures) {
    CurlWebClient client(limits_);
    struct Case {
        const char* path;
        const char* reasonStart;
    };
    const Case cases[] = {
        {"/page.html", "not a PNG or JPEG picture"},
        {"/huge.png", "picture of 5000x5000 is over the limit of 1024"},
        {"/truncated.png", "picture does not decode"},
        {"/big-picture.png", "answer larger than 65536 bytes"},
        {"/missing.png", "HTTP 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        PictureAnswer a = GetPicture(client, server_.Url(c.path));
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.error.rfind(c.reasonStart, 0), 0u) << a.error;
        EXPECT_TRUE(a.picture.px.empty());
    }
}

TEST_F(CurlWebClientTest, ShutdownWithRequestsUnderWayRunsNoCallback) {
    int answered = 0;
    {
        CurlWebClient client(limits_, 1);
        for (int i = 0; i < 3; ++i) {
            client.GetText(server_.Url("/slow"), [&](WebAnswer) { ++answered; });
        }
        // Wait until the one worker is inside its request, so both an active transfer
        // and queued ones are torn down.
        ASSERT_TRUE(PumpUntil([&] { return server_.HeldCount() == 1; }));
    }
    server_.ReleaseHeld();
    svctest::DrainMainThread();
    EXPECT_EQ(answered, 0);
}

TEST_F(CurlWebClientTest, LoggableUrlDropsQueryAndCredentials) {
    EXPECT_EQ(CurlWebClient::LoggableUrl("https://user:secret@example.com:8443/a/b?token=42#frag"),
              "https://example.com:8443/a/b");
    EXPECT_EQ(CurlWebClient::LoggableUrl("nonsense"), "");
}

}  // namespace
}  // namespace velmora
