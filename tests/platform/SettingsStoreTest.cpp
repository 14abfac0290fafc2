/*
 * Exercises the settings store on real files: round trips, deletions, damaged files, full and
 * read-only storage, killed writers and two processes merging one key. The usual path is to open a
 * store, set values, reset the pointer to close it and open the same file again, so that the
 * values checked come from disk and not from the old object. Complaints are checked by counting
 * matching log lines, often before and after a step, because the log is shared by the whole
 * process. Tests using Get also clear the installed store, which would otherwise outlive them.
 */
#include "platform/core/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace velmora {
namespace {

// A fresh folder per test, removed afterwards.
class TempFolder {
  public:
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer, and tmpl
    // holds the real path afterwards. On failure the path stays empty, which the fixture's SetUp
    // turns into a failed test.
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "velmora-store-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
    }
    ~TempFolder() {
        // With an error code remove_all reports trouble there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Sets (or unsets, with nullopt) an environment variable for one scope.
class EnvVar {
  public:
    // The old value is copied before the variable changes, as the pointer from getenv may not
    // survive setenv. The name is kept as a bare pointer and has to outlive this object, which a
    // string literal does. An empty string sets the variable to empty; nullopt removes it.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Reads in binary so that the bytes can be compared exactly. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LinesContaining(std::string_view text) {
    int n = 0;
    for (const auto& l : Log::Lines()) n += l.find(text) != std::string::npos;
    return n;
}

// "settings.db.corrupt-YYYYmmdd-HHMMSS", optionally followed by "-<n>".
bool IsAsideName(const std::string& name) {
    const std::string prefix = "settings.db.corrupt-";
    if (name.rfind(prefix, 0) != 0) return false;
    // After the prefix come 15 characters: digits at 0 to 7, a dash at 8 and digits at 9 to 14. A
    // 17-character rest such as those 15 plus "-2" passes, while 16 characters, a dash with no
    // number behind it, are refused.
    const std::string rest = name.substr(prefix.size());
    auto digits = [&](size_t from, size_t n) {
        if (rest.size() < from + n) return false;
        // The cast matters because isdigit is undefined for a negative char, which a non-ASCII
        // byte can be.
        for (size_t i = from; i < from + n; ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        return true;
    };
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    if (rest.size() == 15) return true;
    return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

// Files in `folder` named like a store moved aside.
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (IsAsideName(e.path().filename().string())) found.push_back(e.path());
    return found;
}

// Lets floats be compared by representation: -0.0f equals 0.0f as a number and a NaN does not even
// equal itself, so plain equality would miss a lost sign and reject a correctly stored NaN.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Gives each test its own folder and a store path in it, with the log's echo off while the test
// runs. Stores held in a test body are closed before the folder is removed, since the fixture is
// destroyed after the body has ended.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        Log::SetEcho(false);
    }
    void TearDown() override { Log::SetEcho(true); }
    // Callers reset their old store first. In "store = Reopen()" the right side runs before the
    // old store is released, so without the reset two stores would be open on the file at once.
    std::unique_ptr<SettingsStore> Reopen() { return SettingsStore::Open(file); }

    // Declared before file, whose initialiser already needs the folder's path.
    TempFolder dir;
    fs::path file = dir.path() / "settings.db";
};

// The alternative held by the variant picks the setter and getter used for the key, so a literal's
// type matters: 0 is stored as an int, -0.0f as a float.
struct Entry {
    std::string key;
    std::variant<int, float, std::string> value;
};

const std::vector<Entry>& RoundTripEntries() {
    // The NaN carries extra payload bits to show that the exact pattern is kept. The text with a
    // NUL is built with its length, 3, because a plain literal would end at the "a".
    static const std::vector<Entry> entries = {
        {"zero", 0},
        {"min int", INT_MIN},
        {"max int", INT_MAX},
        {"minus one", -1},
        {"third", 1.0f / 3.0f},
        {"negative zero", -0.0f},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"largest float", std::numeric_limits<float>::max()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::bit_cast<float>(uint32_t(0x7fc01234))},
        {"empty text", std::string()},
        {"unicode", std::string("Ünïcödé ✓ 日本語 🎉")},
        {"embedded nul", std::string("a\0b", 3)},
        {"quotes", std::string("'); DROP TABLE settings; --")},
        {"long text", std::string(100000, 'x')},
        {"", std::string("the empty key")},
        {"clé 🎉 'quoted\"", 42},
    };
    return entries;
}

void Set(SettingsStore& s, const Entry& e) {
    if (auto* i = std::get_if<int>(&e.value)) s.SetInt(e.key, *i);
    if (auto* f = std::get_if<float>(&e.value)) s.SetFloat(e.key, *f);
    if (auto* t = std::get_if<std::string>(&e.value)) s.SetString(e.key, *t);
}

// The defaults 7 and "def" occur nowhere among the entries, so a getter that falls back to its
// default cannot pass for a successful read.
void ExpectHolds(const SettingsStore& s, const Entry& e) {
    SCOPED_TRACE("key \"" + e.key + "\"");
    EXPECT_TRUE(s.HasKey(e.key));
    if (auto* i = std::get_if<int>(&e.value)) {
        EXPECT_EQ(s.GetInt(e.key, 7), *i);
    } else if (auto* f = std::get_if<float>(&e.value)) {
        EXPECT_EQ(Bits(s.GetFloat(e.key, 7)), Bits(*f));
    } else {
        EXPECT_EQ(s.GetString(e.key, "def"), std::get<std::string>(e.value));
    }
}

TEST_F(SettingsStoreTest, EveryTypeRoundTripsThroughTheFile) {
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Path(), file);
    for (const auto& e : RoundTripEntries()) Set(*store, e);
    // Read once from the open store and again after the reopening below, which tells a value
    // refused at once from one lost on the way to the file.
    for (const auto& e : RoundTripEntries()) ExpectHolds(*store, e);
    store.reset();

    store = Reopen();
    ASSERT_TRUE(store);
    for (const auto& e : RoundTripEntries()) ExpectHolds(*store, e);
    EXPECT_FALSE(store->HasKey("never set"));
    EXPECT_EQ(store->GetInt("never set", 5), 5);
    EXPECT_EQ(store->GetFloat("never set", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("never set", "none"), "none");
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefaultAndSettingOneReplaces) {
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("i", 5);
    store->SetFloat("f", 1.5f);
    store->SetString("s", "text");
    // The first pass reads the store that did the writing; its end closes and reopens the file, so
    // the second pass reads types that came from disk. The second pass reopens once more, which
    // leaves an open store for the steps after the loop.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as set" : "after reopening");
        EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("i", "d"), "d");
        EXPECT_EQ(store->GetInt("f", -1), -1);
        EXPECT_EQ(store->GetString("f", "d"), "d");
        EXPECT_EQ(store->GetInt("s", -1), -1);
        EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
        store.reset();
        store = Reopen();
        ASSERT_TRUE(store);
    }

    // A key has one value of one type. Setting "i" to a text must remove its int, so GetInt gives
    // the default -1 even though 5 was stored there before.
    store->SetString("i", "now text");
    store->SetInt("f", 9);
    store->SetFloat("s", 0.25f);
    store.reset();
    store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "now text");
    EXPECT_EQ(store->GetFloat("f", -1.0f), -1.0f);
    EXPECT_EQ(store->GetInt("f"), 9);
    EXPECT_EQ(store->GetString("s", "d"), "d");
    EXPECT_EQ(store->GetFloat("s"), 0.25f);
}

TEST_F(SettingsStoreTest, DeleteOneAndDeleteAllLastAcrossReopening) {
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    store->DeleteKey("b");
    // Deleting a key that does not exist must leave the others as they are.
    store->DeleteKey("missing");
    EXPECT_FALSE(store->HasKey("b"));
    store.reset();

    store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("c"), "3");

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("after", 4);  // the table is still there after deleting everything
    store.reset();

    store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(SettingsStoreTest, ARealChangeIsNeverSkippedAsTheSameValue) {
    // The store skips writing a value it already holds; that must never skip a change.
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("cleared", 5);
    store->DeleteAll();
    // The same 5 as before DeleteAll. If the store still remembered the old value it would skip
    // this write, and the key would be gone after reopening. The deleted key below checks the same
    // for a single DeleteKey.
    store->SetInt("cleared", 5);
    store->SetFloat("zero", 0.0f);
    store->SetFloat("zero", -0.0f);  // equal as numbers, not as settings
    store->SetInt("deleted", 3);
    store->DeleteKey("deleted");
    store->SetInt("deleted", 3);
    store.reset();
    store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_EQ(Bits(store->GetFloat("zero", 1.0f)), Bits(-0.0f));
    EXPECT_EQ(store->GetInt("deleted"), 3);
    EXPECT_EQ(store->GetInt("cleared"), 5);
}

TEST_F(SettingsStoreTest, FlushedValuesAreInTheDatabaseFileItself) {
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("level", 12);
    // The store stays open while its file is copied, so closing cannot be what brings the value
    // into the main file; the flush has to do it.
    store->Flush();
    // With the journal checkpointed, a copy of the main file alone holds the value.
    fs::copy_file(file, dir.path() / "copy.db");
    auto copy = SettingsStore::Open(dir.path() / "copy.db");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetInt("level"), 12);
}

// Builds the bytes of a healthy store for the damage cases. The inner scope closes the store
// before the file is read, and the template is removed so that nothing but the bytes remains. With
// 200 keys the values alone take 200 * 200 = 40000 bytes, above the 32768 that the caller
// requires.
std::string ValidStoreBytes(const fs::path& folder, int keys) {
    fs::path p = folder / "template.db";
    {
        auto s = SettingsStore::Open(p);
        for (int i = 0; i < keys; ++i)
            s->SetString("key " + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = ReadFile(p);
    fs::remove(p);
    return bytes;
}

// A well-formed SQLite file whose one table is not the store's, so a check of the file format
// alone would accept it.
std::string ForeignDatabaseBytes(const fs::path& folder) {
    fs::path p = folder / "foreign.db";
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadFile(p);
    fs::remove(p);
    return bytes;
}

std::string RandomBytes(size_t n) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng());
    return s;
}

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
    const std::string valid = ValidStoreBytes(dir.path(), 200);
    ASSERT_GT(valid.size(), 8 * 4096u);
    std::string flipped = valid;  // the table's pages overwritten in the middle
    // Overwrites bytes 12288 to 20479. The database header at the front stays intact, so the
    // damage lies further in than a look at the header would reach.
    for (size_t i = 3 * 4096; i < 5 * 4096; ++i) flipped[i] = char(0xA5);
    struct Case {
        const char* name;
        std::string bytes;
        bool keeps;  // some keys can still be read
    };
    // The header case passes the length 16 so that the NUL ending SQLite's header text is
    // included. The two cases made from the valid store expect some keys back; the other four hold
    // no settings to recover.
    const Case cases[] = {
        {"random bytes", RandomBytes(8192), false},
        {"text file", "volume=0.5\nmusic=on\n", false},
        {"header then garbage", std::string("SQLite format 3\0", 16) + RandomBytes(4000), false},
        {"truncated store", valid.substr(0, valid.size() / 2), true},
        {"overwritten pages", flipped, true},
        {"another program's database", ForeignDatabaseBytes(dir.path()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case moved aside, so that exactly one such file is expected
        // below.
        for (const auto& p : AsideFiles(dir.path())) fs::remove(p);
        WriteFile(file, c.bytes);
        const int before = LinesContaining("moved aside");

        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(LinesContaining("moved aside"), before + 1);
        auto aside = AsideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print kilobytes of raw bytes on a
        // failure.
        EXPECT_TRUE(ReadFile(aside[0]) == c.bytes);  // kept as it was, for a person to look at
        EXPECT_NE(LinesContaining(aside[0].string()), 0);

        // What could still be read is kept, exactly as it was; nothing else.
        int kept = 0;
        // How many keys survive depends on which pages were hit, so no exact number is expected. A
        // key that did survive must have its full 200 characters: a partly recovered value counts
        // as a failure.
        for (int i = 0; i < 200; ++i) {
            const std::string key = "key " + std::to_string(i);
            if (!store->HasKey(key)) continue;
            ++kept;
            EXPECT_EQ(store->GetString(key), std::string(200, 'v')) << key;
        }
        EXPECT_EQ(kept > 0, c.keeps) << kept;
        // Recovered is also the standing when not one key could be read, as with the random bytes.
        EXPECT_EQ(store->standing(), SettingsStore::Standing::Recovered);
        store->SetString("fresh", c.name);
        store.reset();
        store = Reopen();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetString("fresh"), c.name);
        EXPECT_EQ(AsideFiles(dir.path()).size(), 1u);  // the fresh store is not moved again
    }
}

// Both openings can fall within the same second, and the name of a file moved aside is no finer
// than that, so the second must find a free name. Each opened store is a temporary that is closed
// before the next write to the file.
TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
    WriteFile(file, "first garbage");
    ASSERT_TRUE(SettingsStore::Open(file));
    WriteFile(file, "second garbage");
    ASSERT_TRUE(SettingsStore::Open(file));
    std::vector<std::string> kept;
    for (const auto& p : AsideFiles(dir.path())) kept.push_back(ReadFile(p));
    // Folder iteration has no fixed order, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(SettingsStoreTest, AnEmptyFileBecomesAStoreInPlace) {
    // A crash between creating the file and the first commit leaves exactly this.
    WriteFile(file, "");
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    // An empty file holds nothing to rescue, so it must not be treated as damaged.
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
    store->SetInt("n", 1);
    store.reset();
    store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("n"), 1);
}

TEST_F(SettingsStoreTest, AFolderInTheWayIsReportedAndLeftAlone) {
    // The folder has something in it, so the last check but one can show that neither the folder
    // nor its content was removed.
    fs::create_directories(file / "inside");
    const int before = LinesContaining("could not be opened");
    EXPECT_EQ(SettingsStore::Open(file), nullptr);
    EXPECT_EQ(LinesContaining("could not be opened"), before + 1);
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

// The child process: writes a counter forever, reporting each value whose Set returned.
[[noreturn]] void WriteLoop(const fs::path& file, int reportFd) {
    // The exit codes 2 and 3 mark a writer that ended by itself; the parent tells them from its
    // own kill by the wait status.
    auto store = SettingsStore::Open(file);
    if (!store) _exit(2);
    // Continues from the stored counter, so the numbers keep rising from one round to the next.
    for (int i = store->GetInt("counter") + 1;; ++i) {
        // "last" is written before "counter", so a reopened store must never show a counter
        // ahead of it; the filler keys make the file grow and the journal checkpoint.
        store->SetString("last", std::to_string(i));
        store->SetString("filler " + std::to_string(i % 300), std::string(100 + i % 700, 'f'));
        store->SetInt("counter", i);
        if (i % 25 == 0) store->Flush();
        // Reported after SetInt has returned, so any number the parent reads must be in the file.
        // A write this small to a pipe is atomic, so a kill cannot leave half a number behind.
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
    }
}

TEST_F(SettingsStoreTest, KillingTheWriterAtAnyMomentLosesNothingThatWasSet) {
    // The seed goes into the trace so that a failed run's choices can be made again, though the
    // exact moment of the kill still varies.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int lastSeen = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteLoop(file, fds[1]);
        }
        // The parent must close its copy of the write end. Otherwise the pipe would never report
        // its end after the child's death, and the draining loop below would block for good.
        close(fds[1]);
        // Let the child run a random number of writes, then kill it wherever it is.
        const int reports = std::uniform_int_distribution<int>(1, 400)(rng);
        int last = -1, value = 0;
        for (int n = 0; n < reports && read(fds[0], &value, sizeof value) == sizeof value; ++n)
            last = value;
        kill(pid, SIGKILL);
        int status = 0;
        // Numbers written before the kill may still be waiting in the pipe, so the rest is read
        // once the child is dead and the newest one counts.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        ASSERT_GT(last, lastSeen) << "the writer reported no progress";

        const int before = LinesContaining("settings store");
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(LinesContaining("settings store"), before);  // opened without complaint
        // The counter may be ahead of the last report, as the kill can land between SetInt and the
        // write to the pipe, but it must not be behind.
        const int counter = store->GetInt("counter");
        EXPECT_GE(counter, last);
        // A kill between the two settings of step 41 leaves last at 41 and counter at 40, the one
        // gap allowed. A counter ahead of last would mean that writes were kept out of order.
        const int lastText = std::stoi(store->GetString("last", "-1"));
        EXPECT_TRUE(lastText == counter || lastText == counter + 1)
            << "last " << lastText << " counter " << counter;
        // The next round must report something greater than this, which shows that its child went
        // on from the recovered store. The parent's store closes at the end of the round, before
        // the next fork.
        lastSeen = counter;
    }
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

TEST_F(SettingsStoreTest, KillingTheWriterWhileItCreatesTheStoreLeavesOneThatOpens) {
    // Each round starts without a file, so the kill can land while the store is being created.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The journal and its index go too, so that nothing from the previous round lies beside
        // the new file.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteLoop(file, fds[1]);
        }
        close(fds[1]);
        // Waits 0 to 4000 microseconds instead of counting reports, so the kill can come before
        // the first write. In that case last stays 0 below.
        usleep(std::uniform_int_distribution<unsigned>(0, 4000)(rng));
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
        int last = 0, value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
        close(fds[0]);

        const int before = LinesContaining("settings store");
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(LinesContaining("settings store"), before);
        EXPECT_GE(store->GetInt("counter"), last);
    }
    EXPECT_TRUE(AsideFiles(dir.path()).empty());
}

TEST_F(SettingsStoreTest, DefaultFolderFollowsXdgDataHomeWhenItIsAbsolute) {
    const fs::path home = dir.path() / "home";
    const fs::path fromHome = home / ".local" / "share" / "velmora";
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"absolute", (dir.path() / "xdg").string(), dir.path() / "xdg" / "velmora"},
        {"relative", std::string("relative/data"), fromHome},
        {"empty", std::string(), fromHome},
        {"unset", std::nullopt, fromHome},
    };
    EnvVar homeVar("HOME", home.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases expect the same folder under home. Removing it first shows that each call
        // created it anew.
        fs::remove_all(home);
        EnvVar xdgVar("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(SettingsStore::DefaultFolder(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    // A relative value must be ignored altogether, not created below the working directory.
    EXPECT_FALSE(fs::exists("relative/data/velmora"));
}

// The installed store is shared by the whole process. Clearing it in TearDown closes it while the
// temporary folder still exists and keeps it from reaching the next test.
class InstalledStoreTest : public SettingsStoreTest {
  protected:
    void TearDown() override {
        SettingsStore::Install(nullptr);
        SettingsStoreTest::TearDown();
    }
};

TEST_F(InstalledStoreTest, GetReturnsTheInstalledStore) {
    SettingsStore::Install(SettingsStore::Open(file));
    SettingsStore::Get().SetInt("coins", 30);
    EXPECT_EQ(SettingsStore::Get().Path(), file);
    // Clearing the installed store has to close it, so that the value can be read back through a
    // separately opened one.
    SettingsStore::Install(nullptr);
    EXPECT_EQ(Reopen()->GetInt("coins"), 30);
}

TEST_F(InstalledStoreTest, GetOpensTheStoreInTheDefaultFolder) {
    EnvVar xdg("XDG_DATA_HOME", dir.path().string());
    // With nothing installed, the next Get has to open a store itself, and the variable set above
    // decides where.
    SettingsStore::Install(nullptr);
    SettingsStore::Get().SetString("name", "player");
    EXPECT_EQ(SettingsStore::Get().Path(), dir.path() / "velmora" / "settings.db");
    SettingsStore::Install(nullptr);
    EXPECT_EQ(SettingsStore::Open(dir.path() / "velmora" / "settings.db")->GetString("name"),
              "player");
}

TEST_F(InstalledStoreTest, GetKeepsSettingsInMemoryWhenTheFolderIsUnusable) {
    // A plain file has the name the store's folder needs, so the folder cannot be created. The
    // final check makes sure that this file was not replaced to make room.
    WriteFile(dir.path() / "velmora", "a file where the folder should be");
    EnvVar xdg("XDG_DATA_HOME", dir.path().string());
    SettingsStore::Install(nullptr);
    const int before = LinesContaining("in memory");
    SettingsStore& store = SettingsStore::Get();
    EXPECT_EQ(LinesContaining("in memory"), before + 1);
    EXPECT_EQ(store.Path(), ":memory:");
    store.SetFloat("volume", 0.75f);
    // The second Get must return the same store: a new one in memory would have lost the volume.
    EXPECT_EQ(SettingsStore::Get().GetFloat("volume"), 0.75f);
    EXPECT_EQ(ReadFile(dir.path() / "velmora"), "a file where the folder should be");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(SettingsStoreTest, AFullStoreSaysSoForEveryKeyAndKeepsTheValuesForTheRun) {
    auto store = SettingsStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetString("small", "fits"));
    // Flushed before the size is measured, so that the limit is taken from a file that already
    // holds "small".
    ASSERT_TRUE(store->Flush());
    // The file may grow no further: what a full disk does to every write.
    store->LimitFileSize(int64_t(fs::file_size(file)));
    const int before = LinesContaining("failed");
    EXPECT_FALSE(store->SetString("filler", std::string(64 * 1024, 'f')));
    EXPECT_FALSE(store->SetString("DATA", std::string(16 * 1024, 'd')));
    EXPECT_FALSE(store->Saving());
    // Each key says once that it was not saved (the progress key used to be silent because
    // an earlier key had already failed), however often it is set again.
    EXPECT_EQ(LinesContaining("writing filler failed"), 1);
    EXPECT_EQ(LinesContaining("writing DATA failed"), 1);
    EXPECT_FALSE(store->SetString("DATA", std::string(16 * 1024, 'e')));
    // Three sets have failed by now but two lines were added, one for filler and one for DATA,
    // whose second failure stays quiet.
    EXPECT_EQ(LinesContaining("failed"), before + 2);
    EXPECT_EQ(store->GetString("DATA"), std::string(16 * 1024, 'e')) << "kept for this run";
    EXPECT_FALSE(store->MergeString("DATA", [](const auto&) { return std::string(9000, 'm'); }));

    store->LimitFileSize(int64_t(1) << 30);  // room again
    // One successful write brings Saving back to true, although filler was never written. Its
    // value lived in memory alone, so the reopened store below does not have the key.
    EXPECT_TRUE(store->SetString("DATA", "saved"));
    EXPECT_TRUE(store->Saving());
    store.reset();
    store = Reopen();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("DATA"), "saved");
    EXPECT_EQ(store->GetString("small"), "fits");
    EXPECT_FALSE(store->HasKey("filler"));
}

// Runs `body` in a child process that cannot write to `folder`: as an ordinary user chmod is
// enough; as root (who ignores file modes) the child also gives up root first. The child's
// exit status is the number of failed checks.
int AsUnprivilegedChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group has to go first: once the user id is no longer root, the process may not
        // change its group. Exit code 100 marks a failure here and stays clear of the counts and
        // the 50 that the body returns.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        Log::SetEcho(false);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // 200 stands for a child that did not exit normally, so a crash cannot read as zero failed
    // checks.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(SettingsStoreTest, AReadOnlyStoreKeepsWhatItHoldsAndPlaysOnFromMemory) {
    for (bool flushed : {true, false}) {
        SCOPED_TRACE(flushed ? "closed cleanly" : "journal left beside it");
        fs::remove_all(dir.path() / "ro");
        const fs::path folder = dir.path() / "ro", ro = folder / "settings.db";
        fs::create_directories(folder);
        // The last run wrote and closed, or was killed after its last commit, leaving the
        // journal and its index beside the file: readable all the same.
        pid_t writer = fork();
        // Done in a child because _exit runs no destructors: without the reset the store is never
        // closed and its journal stays on disk. The check on the "-wal" file after the wait makes
        // sure that each round really starts from the state it is meant to test.
        if (writer == 0) {
            auto store = SettingsStore::Open(ro);
            if (!store) _exit(1);
            store->SetString("DATA", "False,3,90000,1,");
            store->SetInt("one", 1);
            if (!flushed) _exit(0);  // killed: nothing closed
            store.reset();
            _exit(0);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(fs::exists(folder / "settings.db-wal"), !flushed);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        // mkdtemp makes the folder accessible to its owner alone, so a child that has given up
        // root could not even reach the store inside it.
        fs::permissions(dir.path(), fs::perms::all);
        const int failures = AsUnprivilegedChild([&] {
            int bad = 0;
            auto store = SettingsStore::Open(ro);
            if (!store) return 50;
            // Each condition adds 1 when it is wrong, so SetString, Flush and Saving add to the
            // count if they claim success. The sum becomes the child's exit status.
            bad += store->standing() != SettingsStore::Standing::ReadOnly;
            bad += store->GetString("DATA") != "False,3,90000,1,";
            bad += store->GetInt("one") != 1;
            bad += store->SetString("DATA", "False,3,95000,1,");    // not in the file...
            bad += store->GetString("DATA") != "False,3,95000,1,";  // ...but held for the run
            bad += store->Flush();
            bad += store->Saving();
            // The child logs into its own copy of the log, which ends with it. The second round
            // therefore expects one line again, not two.
            bad += LinesContaining("cannot be written") != 1;
            return bad;
        });
        // The rights come back before the store is opened again, and the next round needs them to
        // remove the folder.
        fs::permissions(folder, fs::perms::all);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(failures, 0);
        auto again = SettingsStore::Open(ro);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GetString("DATA"), "False,3,90000,1,") << "the file itself untouched";
    }
}

TEST_F(SettingsStoreTest, MergeReadsAndWritesTheKeyInOneTransactionAgainstAnotherProcess) {
    // Two copies of the game on one file: each adds its own marks to the key in the file,
    // never writing back an older copy of it.
    auto first = SettingsStore::Open(file);
    ASSERT_TRUE(first);
    first->SetString("marks", "");
    constexpr int kEach = 200;
    pid_t pid = fork();
    if (pid == 0) {
        auto store = SettingsStore::Open(file);
        if (!store) _exit(2);
        // Runs at the same time as the parent's loop below. If one side read the key, the other
        // saved a mark and the first then wrote its older copy back, that mark would be lost. All
        // 200 b's and 200 a's must therefore be there at the end, in whatever order.
        for (int i = 0; i < kEach; ++i)
            if (!store->MergeString("marks", [](const std::optional<std::string>& disk) {
                    return disk.value_or("") + "b";
                }))
                _exit(3);
        _exit(0);
    }
    for (int i = 0; i < kEach; ++i)
        EXPECT_TRUE(first->MergeString("marks", [](const std::optional<std::string>& disk) {
            // The function gets the value now in the file, or nullopt when the key is missing, and
            // must build on that. Text read earlier through GetString could lack the other
            // process's marks.
            return disk.value_or("") + "a";
        }));
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    first.reset();
    auto store = Reopen();
    ASSERT_TRUE(store);
    const std::string marks = store->GetString("marks");
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 'a'), kEach);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 'b'), kEach);
}

}  // namespace
}  // namespace velmora
