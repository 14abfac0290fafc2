/*
 * The tests run PageServer on a loopback port over a freshly written folder and check its answers
 * with an HTTP client: content types, caching headers, refused paths, gzip bodies and entity tags.
 * The fixture writes the files before it starts the server, and drops the server before it deletes
 * the folder. Its request helper leaves bodies as they were sent; tests that need a decoding
 * client or further headers make their own. One test rewrites a file while the server runs, so the
 * answers have to follow the disk and not what was there at the start.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PageServer.h"

namespace velmora::server {
namespace {

namespace fs = std::filesystem;

// An ofstream does not create folders, so the parents are made first. The temporary stream closes
// at the end of its statement, so the file is complete on return. An existing file is replaced,
// which the rebuilt module below relies on.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A built page in a temp folder, with a secret beside it that no request may reach.
class PageServerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("velmora-page-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        page_ = root_ / "page";
        Write(page_ / "index.html", "<!doctype html><title>Velmora</title>");
        Write(page_ / "velmora.js", "console.log('velmora');");
        module_ = std::string(200000, '\0');  // a module is mostly zeros and repeats
        // The explicit length is needed: the literal begins with a zero byte, so a string made
        // from it without a length would be empty. Four bytes replace four, and the module stays
        // 200000 bytes long.
        module_.replace(0, 4, std::string("\0asm", 4));
        Write(page_ / "velmora.wasm", module_);
        Write(page_ / "sw.js", "self.addEventListener('fetch', () => {});");
        Write(page_ / "manifest.webmanifest", "{}");
        Write(page_ / "icons" / "index.html", "icons");
        Write(page_ / ".hidden", "hidden");
        Write(root_ / "secret.txt", "secret");
        // The link lies inside the page folder but points out of it, so its path alone looks fine;
        // only following it shows where it leads.
        fs::create_symlink(root_ / "secret.txt", page_ / "link.txt");
        server_ = std::make_unique<PageServer>(page_);
        // Port 0 lets the system choose a free port; the clients ask the server for it through
        // Port().
        ASSERT_TRUE(server_->Start("127.0.0.1", 0));
    }
    void TearDown() override {
        server_.reset();
        fs::remove_all(root_);
    }
    // Makes a new client for each request, so no connection is shared between calls. The result
    // converts to false when no answer came at all, which is why tests assert it before they read
    // a status.
    httplib::Result Get(const std::string& path, bool gzip = false) {
        httplib::Client client("127.0.0.1", server_->Port());
        client.set_decompress(false);  // the test looks at what went over the wire
        httplib::Headers headers;
        if (gzip) headers.emplace("Accept-Encoding", "gzip");
        return client.Get(path, headers);
    }

    fs::path root_, page_;
    std::string module_;
    std::unique_ptr<PageServer> server_;
};

TEST_F(PageServerTest, ServesThePageWithTheTypesABrowserNeeds) {
    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"/", "text/html; charset=utf-8"},
        {"/index.html", "text/html; charset=utf-8"},
        {"/velmora.js", "text/javascript; charset=utf-8"},
        {"/velmora.wasm", "application/wasm"},
        {"/manifest.webmanifest", "application/manifest+json"},
        {"/icons/", "text/html; charset=utf-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = Get(c.path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type);
        // With no-cache a browser may store the file but must ask again before using it; the
        // entity tags tested below keep that question cheap.
        EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache");
    }
    EXPECT_EQ(Get("/velmora.wasm")->body, module_);
    auto sw = Get("/sw.js");
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->get_header_value("Service-Worker-Allowed"), "/");
}

TEST_F(PageServerTest, NothingOutsideTheFolderNorHiddenIsServed) {
    const char* const paths[] = {
        "/../secret.txt",
        "/%2e%2e/secret.txt",
        "/icons/../../secret.txt",
        "/.hidden",
        "/link.txt",
        "/missing.js",
        "/..%2fsecret.txt",
        "/icons/%2e%2e/%2e%2e/secret.txt",
    };
    for (const char* p : paths) {
        SCOPED_TRACE(p);
        auto r = Get(p);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 404);
        // The body is searched for a word that is both the file's content and part of its name, so
        // an error text that repeats the requested path would fail here too.
        EXPECT_EQ(r->body.find("secret"), std::string::npos);
    }
    // Resolve is also asked directly, without HTTP between: a path that climbs out of the folder
    // or lacks the leading slash gives nothing, a file of the page gives a result.
    EXPECT_FALSE(server_->Resolve("/../secret.txt"));
    EXPECT_FALSE(server_->Resolve("relative"));
    EXPECT_TRUE(server_->Resolve("/velmora.js"));
}

TEST_F(PageServerTest, TheModuleGoesCompressedToAClientThatTakesGzip) {
    auto plain = Get("/velmora.wasm");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    auto packed = Get("/velmora.wasm", true);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(packed->get_header_value("Content-Type"), "application/wasm");
    // The bound is 200000 / 50 = 4000 bytes, within easy reach for a body that is almost all
    // zeros.
    EXPECT_LT(packed->body.size(), module_.size() / 50);
    // The client's own gzip reader gets the module back byte for byte.
    httplib::Client client("127.0.0.1", server_->Port());
    auto read = client.Get("/velmora.wasm", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->body, module_);
}

TEST_F(PageServerTest, AFileTheBrowserHasIsAnswered304UntilItChanges) {
    httplib::Client client("127.0.0.1", server_->Port());
    client.set_decompress(false);
    for (bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "plain");
        httplib::Headers ask;
        if (gzip) ask.emplace("Accept-Encoding", "gzip");
        auto first = client.Get("/velmora.wasm", ask);
        ASSERT_TRUE(first);
        const std::string tag = first->get_header_value("ETag");
        ASSERT_FALSE(tag.empty());

        struct Case {
            std::string ifNoneMatch;
            int status;
        };
        // If-None-Match may hold a list, and its comparison ignores the weak prefix W/, so the tag
        // counts in either form; a star matches whatever file exists. Only a tag that differs
        // brings the body again.
        const Case cases[] = {
            {tag, 304}, {"\"other\", " + tag, 304}, {"W/" + tag, 304},
            {"*", 304}, {"\"other\"", 200},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.ifNoneMatch);
            // Starting from the same headers keeps the encoding equal to that of the first
            // request; the tag belongs to that encoding's body.
            httplib::Headers h = ask;
            h.emplace("If-None-Match", c.ifNoneMatch);
            auto r = client.Get("/velmora.wasm", h);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, c.status);
            EXPECT_EQ(r->get_header_value("ETag"), tag);
            EXPECT_EQ(r->body.empty(), c.status == 304);
        }
    }
    // The plain and the compressed module are different bodies with different tags.
    EXPECT_NE(Get("/velmora.wasm")->get_header_value("ETag"),
              Get("/velmora.wasm", true)->get_header_value("ETag"));

    // A rebuilt module: the old tag no longer matches, and the new body comes.
    const std::string oldTag = Get("/velmora.wasm")->get_header_value("ETag");
    // One byte changes and the length stays 200000, so a tag made from the size alone would not
    // notice the rebuild.
    module_[100] = 'x';
    Write(page_ / "velmora.wasm", module_);
    auto fresh = client.Get("/velmora.wasm", {{"If-None-Match", oldTag}});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->status, 200);
    EXPECT_EQ(fresh->body, module_);
    EXPECT_NE(fresh->get_header_value("ETag"), oldTag);
}

}  // namespace
}  // namespace velmora::server
