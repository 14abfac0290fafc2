// Files the settings-store fuzzer found that the store could not start from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"

namespace fs = std::filesystem;

namespace velmora {
namespace {

// Owns a fresh temporary directory for one case and deletes it with all its contents at the end of
// its scope. Declared before the stores in the test, it is destroyed after them, so the directory
// outlives every store opened in it.
struct Folder {
    fs::path path;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "velmora-storefuzz-XXXXXX").string();
        // mkdtemp writes the real name over the XXXXXX in tmpl's own buffer, which is why the path
        // is built from tmpl afterwards. On failure path stays empty, and the test must check that
        // before using it.
        path = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
    }
    ~Folder() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Looks only at the directory's top level and matches part anywhere in the file name.
    int Count(const std::string& part) const {
        int n = 0;
        for (auto& e : fs::directory_iterator(path))
            if (e.path().filename().string().find(part) != std::string::npos) ++n;
        return n;
    }
};

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be opened straight after.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The 66 bytes the fuzzer kept: the SQLite magic and a header whose schema format number
// (offset 44) is 255, which no version of the library reads.
std::string FuzzerHeader() {
    const unsigned char b[] = {0x53, 0x51, 0x4c, 0x69, 0x74, 0x65, 0x20, 0x66, 0x6f, 0x72, 0x6d,
                               0x61, 0x74, 0x20, 0x33, 0x00, 0x10, 0x00, 0x01, 0x01, 0x00, 0x40,
                               0x20, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x2e, 0x63, 0x01};
    // The length is passed because the array holds zero bytes: read as a C string it would end
    // after 15 characters.
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// A real store of ours with its schema format number overwritten, as one flipped byte on
// the disk would leave it.
std::string OwnStoreWithSchemaFormat(const fs::path& dir, unsigned char format) {
    const fs::path file = dir / "source.db";
    {
        // The inner block destroys the store before its file is read back as raw bytes.
        auto store = SettingsStore::Open(file);
        if (!store) return {};
        store->SetString("DATA", "False,3,90000,1,");
        store->Flush();
    }
    std::string bytes = ReadBytes(file);
    fs::remove(file);
    fs::remove(dir / "source.db-wal");
    fs::remove(dir / "source.db-shm");
    // The format number takes bytes 44 to 47, so 48 bytes are the least that can be patched. The
    // empty string returned here fails the caller's size check.
    if (bytes.size() < 48) return {};
    // The field is big-endian: three zero bytes and then the value, so format 9 is stored as 00 00
    // 00 09.
    bytes[44] = bytes[45] = bytes[46] = 0;
    bytes[47] = static_cast<char>(format);
    return bytes;
}

// Each case plants a damaged settings.db, opens it, writes one value and opens it again. The first
// open must give an empty store and the second must find the value.
TEST(StoreFuzzRegression, UnreadableHeaderIsMovedAsideAndAFreshStoreKeepsWhatIsWritten) {
    struct Case {
        const char* name;
        bool fromFuzzer;
        unsigned char format;
    };
    const Case cases[] = {{"fuzzer header", true, 0},
                          {"schema format 9", false, 9},
                          {"schema format 255", false, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        ASSERT_FALSE(dir.path.empty());
        const std::string bytes =
            c.fromFuzzer ? FuzzerHeader() : OwnStoreWithSchemaFormat(dir.path, c.format);
        ASSERT_GT(bytes.size(), 48u);
        const fs::path file = dir.path / "settings.db";
        WriteBytes(file, bytes);
        Log::SetEcho(false);
        Log::Clear();
        {
            // No Flush is called in this block, so the value has to survive the store simply going
            // out of scope.
            auto store = SettingsStore::Open(file);
            ASSERT_NE(store, nullptr) << "a store that never opens loses every later save";
            EXPECT_EQ(store->GetString("DATA"), "");
            store->SetString("DATA", "False,1,1000,0,");
        }
        // Counted before the second open, so the one file found comes from the first.
        EXPECT_EQ(dir.Count(".corrupt-"), 1) << "the damaged file is kept aside, untouched";
        auto again = SettingsStore::Open(file);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetString("DATA"), "False,1,1000,0,");
    }
}

}  // namespace
}  // namespace velmora
