#include "platform/core/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/compat/BitCast.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace velmora {
namespace {

constexpr const char* kMemory = ":memory:";
constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x564C4D52;  // "VLMR": tells our file from any other database

// The kind column says which type a key holds; floats are kept as their 32-bit pattern so
// every value (negative zero, NaN, denormals) comes back bit for bit.
enum Kind : int { kInt = 1, kFloat = 2, kText = 3 };

constexpr const char* kCreateSchema =
    "CREATE TABLE settings("
    " key TEXT NOT NULL PRIMARY KEY,"
    " kind INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 3),"
    " value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1447841106;"  // kApplicationId
    "PRAGMA user_version = 1;";            // kSchemaVersion
static_assert(kApplicationId == 1447841106 && kSchemaVersion == 1);
constexpr const char* kForeign = "not a settings store of this game";

// A statement that finalizes itself; for the one-off queries of opening a store.
class Query {
  public:
    Query(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // SQLITE_ROW, SQLITE_DONE or an error code (also the one from preparing).
    int Step() {
        if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW) return rc_;  // failed to prepare, or done
        rc_ = sqlite3_step(stmt_);
        return rc_;
    }
    long long Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    int Type(int col) const { return sqlite3_column_type(stmt_, col); }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// SQLite reports a damaged or foreign file through these; everything else (busy, read-only,
// cannot open, out of disk) says nothing about the file's contents.
bool MeansDamaged(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A relative name starting with "file:" would read as a URI if the library was built to
// accept them; "./" keeps it a plain file name.
std::string SqliteName(const fs::path& file) {
    std::string name = file.string();
    if (name == kMemory) return name;
    if (file.is_relative() && name.rfind("file:", 0) == 0) name = "./" + name;
    return name;
}

// "file:<path>?immutable=1": the file read as it is, with no lock or index file beside it.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    const std::string name = fs::absolute(file).string();
    static const char* kHex = "0123456789ABCDEF";
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

// An empty string_view may have a null data pointer, which SQLite would store as NULL.
const char* Bytes(std::string_view s) {
    return s.data() ? s.data() : "";
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the damaged file (and the journal SQLite would otherwise replay into the fresh
// store) to "<file>.corrupt-<stamp>", keeping it for a person to look at.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& err) {
    const std::string base = file.string() + ".corrupt-" + TimeStamp();
    aside = base;
    for (int n = 1; Exists(aside) || Exists(aside.string() + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        err = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path side = file.string() + suffix;
        if (!Exists(side)) continue;
        fs::rename(side, aside.string() + suffix, ec);
        if (ec) fs::remove(side, ec);
        if (ec) {
            err = side.string() + ": " + ec.message();
            return false;
        }
    }
    fs::remove(file.string() + "-shm", ec);  // only an index of the journal; rebuilt on open
    return true;
}

// Copies a database file that is shorter than its header says to `copy`, filled out with
// zeros to the length the header gives. False (and no copy) when the file is not short.
bool PaddedCopy(const fs::path& file, const fs::path& copy) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100 || bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
        return false;
    auto byte = [&](size_t i) { return std::uint64_t(static_cast<unsigned char>(bytes[i])); };
    std::uint64_t pageSize = byte(16) << 8 | byte(17);
    if (pageSize == 1) pageSize = 65536;
    const std::uint64_t pages = byte(28) << 24 | byte(29) << 16 | byte(30) << 8 | byte(31);
    const std::uint64_t size = pageSize * pages;
    // A header that is itself damaged could ask for any length; a store is never near 1 GB.
    if (pageSize < 512 || size <= bytes.size() || size > (std::uint64_t(1) << 30)) return false;
    bytes.resize(size_t(size), '\0');
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        fs::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    std::error_code ec;
    return fs::temp_directory_path(ec);
}

std::unique_ptr<SettingsStore>& Installed() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore::SettingsStore(fs::path path) : path_(std::move(path)) {}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close_v2(db_);
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
    const bool memory = file == kMemory;
    if (!memory && file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);  // a failure shows up as the open failing
    }
    std::string why;
    std::unique_ptr<SettingsStore> store(new SettingsStore(file));
    Verdict verdict = store->Init(why);
    if (verdict == Verdict::Ok) return store;
    store.reset();  // the file must be closed before it can be moved
    if (verdict == Verdict::Damaged && !memory) {
        fs::path aside;
        std::string err;
        if (!MoveAside(file, aside, err)) {
            Log::Line("settings store " + file.string() + " is damaged (" + why +
                      ") and could not be moved aside: " + err);
            // Still worth reading: a damaged file in a read-only folder keeps what it can.
            return OpenReadOnly(file);
        }
        std::string damage = why;
        store.reset(new SettingsStore(file));
        verdict = store->Init(why);
        if (verdict == Verdict::Ok) {
            // A truncated or partly overwritten file still holds readable keys: the player's
            // progress among them is worth more than a clean start.
            const int kept = store->Recover(aside);
            store->standing_ = Standing::Recovered;
            Log::Line("settings store " + file.string() + " was damaged (" + damage +
                      "); moved aside to " + aside.string() + " and started afresh, keeping " +
                      std::to_string(kept) + " keys that could still be read");
            return store;
        }
        Log::Line("settings store " + file.string() + " was damaged (" + damage +
                  "); moved aside to " + aside.string() + " but a fresh one failed: " + why);
        return nullptr;
    }
    if (!memory && Exists(file)) {
        // Readable but not writable (a read-only folder or file, a read-only mount): the
        // player keeps what is stored, and plays on from memory on top of it.
        if (auto readOnly = OpenReadOnly(file)) {
            Log::Line("settings store " + file.string() + " cannot be written (" + why +
                      "); reading it, nothing set in this run will be saved");
            return readOnly;
        }
    }
    Log::Line("settings store " + file.string() + " could not be opened: " + why);
    return nullptr;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenReadOnly(const fs::path& file) {
    if (file == kMemory) return nullptr;
    std::string why;
    std::unique_ptr<SettingsStore> store(new SettingsStore(file));
    if (store->Init(why, true) == Verdict::Ok) return store;
    return nullptr;
}

SettingsStore::Verdict SettingsStore::Init(std::string& why, bool readOnly) {
    readOnly_ = readOnly;
    if (readOnly) standing_ = Standing::ReadOnly;
    int rc = sqlite3_open_v2(
        SqliteName(path_).c_str(), &db_,
        readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite opens a write-protected file for reading without a word; every write would
        // then fail. Said here, the caller opens it read-only on purpose.
        why = "the file is read-only";
        return Verdict::Failed;
    }
    if (readOnly) {
        // A store in write-ahead mode needs its index file beside it to be read; in a folder
        // where that cannot be made, the file is read as it is (what the last run flushed or
        // checkpointed into it).
        Query probe(db_, "SELECT count(*) FROM sqlite_master");
        if (probe.Step() != SQLITE_ROW) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            rc = sqlite3_open_v2(ImmutableUri(path_).c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, why);
        }
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);  // another copy of the game finishing a write

    // A file of random bytes already fails here, with "file is not a database".
    {
        Query check(db_, "PRAGMA quick_check");
        if (int r = check.Step(); r != SQLITE_ROW) {
            // A header the library cannot read at all ("unsupported file format", a
            // schema format from no version of it) is a plain error, not a busy or locked
            // file: it never opens, so it is as damaged as one that fails the check.
            Verdict v = Fail(r, why);
            return (r & 0xff) == SQLITE_ERROR ? Verdict::Damaged : v;
        }
        std::string verdict = check.Text(0);
        if (verdict != "ok") {
            // The report can run to many lines; the first few fit the one log line.
            for (char& c : verdict) c = c == '\n' ? ';' : c;
            if (verdict.size() > 160) verdict = verdict.substr(0, 160) + "...";
            why = "quick check: " + verdict;
            return Verdict::Damaged;
        }
    }
    // Nothing may be written before we know the file is ours: another program's database is
    // moved aside exactly as it was.
    Contents contents = Contents::Foreign;
    if (Verdict v = Inspect(contents, why); v != Verdict::Ok) return v;
    if (contents == Contents::Foreign) {
        why = kForeign;
        return Verdict::Damaged;
    }
    if (readOnly) return contents == Contents::Empty ? Verdict::Ok : Load(why);
    // Each commit appends to the write-ahead log; NORMAL skips the fsync per commit, which
    // only matters if the machine itself goes down, and Flush() covers that.
    if (int r = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr))
        return Fail(r, why);
    if (int r = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr))
        return Fail(r, why);
    if (contents == Contents::Empty) {
        if (Verdict v = CreateSchema(why); v != Verdict::Ok) return v;
    }
    if (Verdict v = Load(why); v != Verdict::Ok) return v;
    if (!Prepare(&upsert_,
                 "INSERT INTO settings(key, kind, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 why) ||
        !Prepare(&delete_, "DELETE FROM settings WHERE key = ?1", why) ||
        !Prepare(&deleteAll_, "DELETE FROM settings", why))
        return Verdict::Failed;
    return Verdict::Ok;
}

// Tells an empty file (new, or left by a crash before the first commit) from one holding our
// table and from one holding anything else, which is not ours to write into.
SettingsStore::Verdict SettingsStore::Inspect(Contents& contents, std::string& why) {
    long long objects = 0, appId = 0, version = 0;
    for (auto [sql, out] :
         {std::pair{"SELECT count(*) FROM sqlite_master", &objects},
          std::pair{"PRAGMA application_id", &appId}, std::pair{"PRAGMA user_version", &version}}) {
        Query q(db_, sql);
        if (int rc = q.Step(); rc != SQLITE_ROW) return Fail(rc, why);
        *out = q.Int(0);
    }
    if (objects == 0 && appId == 0 && version == 0) {
        contents = Contents::Empty;
        return Verdict::Ok;
    }
    std::vector<std::string> columns;
    Query q(db_, "SELECT name FROM pragma_table_info('settings') ORDER BY cid");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) columns.push_back(q.Text(0));
    if (rc != SQLITE_DONE) return Fail(rc, why);
    const bool ours = appId == kApplicationId && version == kSchemaVersion &&
                      columns == std::vector<std::string>{"key", "kind", "value"};
    contents = ours ? Contents::Ours : Contents::Foreign;
    return Verdict::Ok;
}

SettingsStore::Verdict SettingsStore::CreateSchema(std::string& why) {
    // Decide again inside the transaction, so two copies of the game starting together cannot
    // both create the table.
    if (int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr))
        return Fail(rc, why);
    Contents contents = Contents::Foreign;
    Verdict v = Inspect(contents, why);
    if (v == Verdict::Ok && contents == Contents::Empty) {
        if (int rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr)) v = Fail(rc, why);
    } else if (v == Verdict::Ok && contents == Contents::Foreign) {
        why = kForeign;
        v = Verdict::Damaged;
    }
    if (v == Verdict::Ok) {
        if (int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) v = Fail(rc, why);
    }
    if (v != Verdict::Ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return v;
}

SettingsStore::Verdict SettingsStore::Fail(int rc, std::string& why) const {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return MeansDamaged(rc) ? Verdict::Damaged : Verdict::Failed;
}

SettingsStore::Verdict SettingsStore::Load(std::string& why) {
    Query q(db_, "SELECT key, kind, value FROM settings");
    int rc;
    int skipped = 0;
    while ((rc = q.Step()) == SQLITE_ROW) {
        const long long kind = q.Int(1);
        const int type = q.Type(2);
        const long long n = q.Int(2);
        if (kind == kInt && type == SQLITE_INTEGER && n >= INT32_MIN && n <= INT32_MAX)
            values_.insert_or_assign(q.Text(0), Value(int(n)));
        else if (kind == kFloat && type == SQLITE_INTEGER && n >= 0 && n <= UINT32_MAX)
            values_.insert_or_assign(q.Text(0), Value(BitCast<float>(uint32_t(n))));
        else if (kind == kText && type == SQLITE_TEXT)
            values_.insert_or_assign(q.Text(0), Value(q.Text(2)));
        else
            ++skipped;  // edited by hand into something we never write; read as missing
    }
    if (rc != SQLITE_DONE) return Fail(rc, why);
    if (skipped)
        Log::Line("settings store " + path_.string() + ": ignored " + std::to_string(skipped) +
                  " unreadable keys");
    return Verdict::Ok;
}

// Copies every key that can still be read from the damaged file (moved aside) into this fresh
// store. SQLite reads the pages that survive in a truncated or partly overwritten file; each
// key is read on its own, so one unreadable page costs only the keys stored on it.
int SettingsStore::Recover(const fs::path& damaged) {
    // SQLite refuses every page of a file shorter than its header says; a copy filled out
    // with zeros to that length reads all the pages that survived. The copy and the journal
    // index that reading makes go again afterwards, so what is kept aside is the file as it was.
    fs::path source = damaged;
    const bool padded = PaddedCopy(damaged, damaged.string() + ".reading");
    if (padded) source = damaged.string() + ".reading";
    const fs::path wal = source.string() + "-wal", shm = source.string() + "-shm";
    const bool hadWal = Exists(wal);
    struct Tidy {
        fs::path wal, shm, copy;
        bool hadWal;
        ~Tidy() {
            std::error_code ec;
            fs::remove(shm, ec);
            if (!hadWal) fs::remove(wal, ec);
            if (!copy.empty()) fs::remove(copy, ec);
        }
    } tidy{wal, shm, padded ? source : fs::path(), hadWal};
    sqlite3* old = nullptr;
    if (sqlite3_open_v2(SqliteName(source).c_str(), &old, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(old);
        return 0;
    }
    std::vector<std::string> keys;
    {
        Query list(old, "SELECT key FROM settings");
        while (list.Step() == SQLITE_ROW) keys.push_back(list.Text(0));
    }
    int kept = 0;
    sqlite3_stmt* read = nullptr;
    if (!keys.empty() && sqlite3_prepare_v2(old, "SELECT kind, value FROM settings WHERE key = ?1",
                                            -1, &read, nullptr) == SQLITE_OK) {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::string& key : keys) {
            sqlite3_bind_text64(read, 1, Bytes(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (sqlite3_step(read) == SQLITE_ROW) {
                const long long kind = sqlite3_column_int64(read, 0);
                const int type = sqlite3_column_type(read, 1);
                const long long n = sqlite3_column_int64(read, 1);
                std::optional<Value> value;
                if (kind == kInt && type == SQLITE_INTEGER && n >= INT32_MIN && n <= INT32_MAX)
                    value = Value(int(n));
                else if (kind == kFloat && type == SQLITE_INTEGER && n >= 0 && n <= UINT32_MAX)
                    value = Value(BitCast<float>(uint32_t(n)));
                else if (kind == kText && type == SQLITE_TEXT) {
                    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
                    std::string text(p ? p : "", size_t(sqlite3_column_bytes(read, 1)));
                    // A text running into the zeros that stand for lost pages keeps what
                    // came before them (the levels of a progress string that survived).
                    if (padded) text = text.substr(0, text.find('\0'));
                    if (p || text.empty()) value = Value(std::move(text));
                }
                if (value) {
                    values_.insert_or_assign(key, *value);
                    Bind(upsert_, key, *value);
                    if (sqlite3_step(upsert_) == SQLITE_DONE) ++kept;
                    sqlite3_reset(upsert_);
                    sqlite3_clear_bindings(upsert_);
                }
            }
            sqlite3_reset(read);
            sqlite3_clear_bindings(read);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(read);
    sqlite3_close_v2(old);
    return kept;
}

bool SettingsStore::Prepare(sqlite3_stmt** stmt, const char* sql, std::string& why) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK)
        return true;
    why = sqlite3_errmsg(db_);
    return false;
}

fs::path SettingsStore::DataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return xdg && *xdg && fs::path(xdg).is_absolute()
               ? fs::path(xdg) / "velmora"
               : HomeFolder() / ".local" / "share" / "velmora";
}

fs::path SettingsStore::DefaultFolder() {
    fs::path folder = DataFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

SettingsStore& SettingsStore::Get() {
    auto& store = Installed();
    if (store) return *store;
    store = Open(DefaultFolder() / "settings.db");
    if (store) return *store;
    Log::Line("settings store: keeping settings in memory for this run");
    store = Open(kMemory);
    // SQLite cannot even give us memory: keep the values in our own map for this run.
    if (!store) store.reset(new SettingsStore(kMemory));
    store->standing_ = Standing::MemoryOnly;
    return *store;
}

void SettingsStore::Install(std::unique_ptr<SettingsStore> store) {
    Installed() = std::move(store);
}

const SettingsStore::Value* SettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    return Write(key, Value(value));
}
bool SettingsStore::SetFloat(std::string_view key, float value) {
    return Write(key, Value(value));
}
bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Value(std::string(value)));
}

void SettingsStore::Bind(sqlite3_stmt* stmt, std::string_view key, const Value& stored) {
    sqlite3_bind_text64(stmt, 1, Bytes(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (auto* i = std::get_if<int>(&stored)) {
        sqlite3_bind_int(stmt, 2, kInt);
        sqlite3_bind_int64(stmt, 3, *i);
    } else if (auto* f = std::get_if<float>(&stored)) {
        sqlite3_bind_int(stmt, 2, kFloat);
        sqlite3_bind_int64(stmt, 3, BitCast<uint32_t>(*f));
    } else {
        const std::string& text = std::get<std::string>(stored);
        sqlite3_bind_int(stmt, 2, kText);
        sqlite3_bind_text64(stmt, 3, Bytes(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
}

bool SettingsStore::Write(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Some keys are set every frame with the same value; only a change costs a commit.
        // Floats compare by bit pattern so -0 replaces 0 and NaN does not rewrite itself.
        auto same = [](const Value& a, const Value& b) {
            if (a.index() != b.index()) return false;
            if (auto* f = std::get_if<float>(&a))
                return BitCast<uint32_t>(*f) == BitCast<uint32_t>(std::get<float>(b));
            return a == b;
        };
        if (!failing_ && same(it->second, value)) return Saving();
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    if (!db_ || readOnly_) return false;  // said once, when the store was opened
    Bind(upsert_, key, it->second);
    return Run(upsert_, key);
}

bool SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() && !failing_) return Saving();
    if (it != values_.end()) values_.erase(it);
    if (!db_ || readOnly_) return false;
    sqlite3_bind_text64(delete_, 1, Bytes(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Run(delete_, key);
}

bool SettingsStore::DeleteAll() {
    values_.clear();
    if (!db_ || readOnly_) return false;
    return Run(deleteAll_, "all keys");
}

bool SettingsStore::MergeString(
    std::string_view key,
    const std::function<std::string(const std::optional<std::string>&)>& merge) {
    auto held = [&]() -> std::optional<std::string> {
        const Value* v = Find(key);
        const std::string* text = v ? std::get_if<std::string>(v) : nullptr;
        return text ? std::optional<std::string>(*text) : std::nullopt;
    };
    auto keep = [&](std::string merged) {
        values_.insert_or_assign(std::string(key), Value(std::move(merged)));
    };
    if (!db_ || readOnly_) {
        keep(merge(held()));
        return false;
    }
    // IMMEDIATE takes the write lock before reading, so nothing can come between the read
    // and the write.
    const char* error = nullptr;
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    std::optional<std::string> onDisk;
    if (ok) {
        sqlite3_stmt* read = nullptr;
        ok = sqlite3_prepare_v2(db_, "SELECT kind, value FROM settings WHERE key = ?1", -1, &read,
                                nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text64(read, 1, Bytes(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            const int rc = sqlite3_step(read);
            if (rc == SQLITE_ROW && sqlite3_column_int64(read, 0) == kText &&
                sqlite3_column_type(read, 1) == SQLITE_TEXT) {
                auto* p = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
                onDisk = std::string(p ? p : "", size_t(sqlite3_column_bytes(read, 1)));
            } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                ok = false;
            }
        }
        sqlite3_finalize(read);
    }
    if (!ok) {
        error = sqlite3_errmsg(db_);
        Failed("writing " + std::string(key), error);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        keep(merge(held()));  // the file cannot be read now: merge with what this run holds
        return false;
    }
    keep(merge(onDisk));
    Bind(upsert_, key, values_.find(key)->second);
    ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        Failed("writing " + std::string(key), sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    failing_ = false;
    unsaved_.clear();
    return true;
}

// Runs one prepared write in its own transaction (autocommit): when it returns the change is
// in the write-ahead log, which a killed process cannot take back.
bool SettingsStore::Run(sqlite3_stmt* stmt, std::string_view what) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) Failed("writing " + std::string(what), sqlite3_errmsg(db_));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);  // the bound bytes belong to the caller
    if (rc != SQLITE_DONE) return false;
    failing_ = false;
    unsaved_.clear();
    return true;
}

void SettingsStore::Failed(std::string_view what, const char* error) {
    // A full disk would fail every write of every frame; one line per key says it all until
    // a write succeeds again. The values stay in memory for this run either way.
    if (unsaved_.insert(std::string(what)).second)
        Log::Line("settings store " + path_.string() + ": " + std::string(what) +
                  " failed: " + (error ? error : "unknown error"));
    failing_ = true;
}

void SettingsStore::LimitFileSize(std::int64_t bytes) {
    if (!db_ || readOnly_) return;
    const long long pageSize = [&] {
        Query q(db_, "PRAGMA page_size");
        return q.Step() == SQLITE_ROW ? q.Int(0) : 4096;
    }();
    const std::string sql =
        "PRAGMA max_page_count = " + std::to_string(std::max<long long>(1, bytes / pageSize));
    Query q(db_, sql.c_str());
    q.Step();
}

bool SettingsStore::Flush() {
    if (!db_ || readOnly_) return false;
    // A full checkpoint syncs the write-ahead log, copies it into the database and syncs that.
    // Busy: another connection is reading; what was written is committed all the same.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Failed("flush", sqlite3_errmsg(db_));
        return false;
    }
    return !failing_;
}

fs::path SettingsStore::Path() const {
    return path_;
}

}  // namespace velmora
