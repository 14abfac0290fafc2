#include "platform/services/RecordsDb.h"

#include <filesystem>

#include "platform/core/Log.h"

namespace velmora {
namespace {

// Runs on each Open, so every statement must be harmless when repeated. IF NOT EXISTS also means
// that a column changed here does not reach a table already in a player's file.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS analytics(
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    at_ms  INTEGER NOT NULL,
    kind   TEXT NOT NULL,
    name   TEXT NOT NULL,
    detail TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS notifications(
    id               INTEGER PRIMARY KEY,
    due_ms           INTEGER NOT NULL,
    title            TEXT NOT NULL,
    message          TEXT NOT NULL,
    ticker           TEXT NOT NULL,
    sound            INTEGER NOT NULL,
    vibrate          INTEGER NOT NULL,
    lights           INTEGER NOT NULL,
    small_icon       TEXT NOT NULL,
    small_icon_color TEXT NOT NULL,
    large_icon       TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS notifications_due ON notifications(due_ms);
)sql";

}  // namespace

std::shared_ptr<RecordsDb> RecordsDb::Open(const std::string& path) {
    if (path.empty()) {
        Log::Line("Records: no data folder, records are off");
        return nullptr;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The result in ec is not looked at: a folder that cannot be made shows up as the open failing
    // below. A bare file name has no parent and skips this.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        Log::Line(std::string("Records: cannot open the records: ") + sqlite3_errstr(rc));
        // SQLite usually hands back a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 1000);  // the dump tool may be reading at the same moment
    // From here the object owns the handle, so the early return below closes it too.
    std::shared_ptr<RecordsDb> records(new RecordsDb(db, path));
    // WAL keeps a crash from tearing a record and lets a reader look while the game
    // writes; NORMAL sync spares the frame loop an fsync per event.
    if (!records->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") ||
        !records->Exec(kSchema)) {
        Log::Line("Records: cannot prepare the records");
        return nullptr;
    }
    return records;
}

std::shared_ptr<RecordsDb> RecordsDb::OpenReadOnly(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        Log::Line(std::string("Records: cannot open the records: ") + sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 1000);
    return std::shared_ptr<RecordsDb>(new RecordsDb(db, path));
}

RecordsDb::~RecordsDb() {
    sqlite3_close(db_);
}

bool RecordsDb::Exec(const char* sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        Log::Line(std::string("Records: ") + (error ? error : sqlite3_errstr(rc)));
    }
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

RecordsDb::Statement::Statement(sqlite3* db, const char* sql) {
    // Compiles only the first statement in sql. After a failure stmt_ is null, which turns Bind
    // into a no-op and makes Step return false, so a chain of calls needs no check in between.
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc_ != SQLITE_OK) {
        Log::Line(std::string("Records: ") + sqlite3_errmsg(db));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

RecordsDb::Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

RecordsDb::Statement& RecordsDb::Statement::Bind(int index, std::int64_t value) {
    // Parameters count from 1, while the columns in Int and Text count from 0.
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

RecordsDb::Statement& RecordsDb::Statement::Bind(int index, std::string_view text) {
    if (stmt_) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before
        // Step.
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    return *this;
}

bool RecordsDb::Statement::Step() {
    if (!stmt_) return false;
    rc_ = sqlite3_step(stmt_);
    if (rc_ != SQLITE_ROW && rc_ != SQLITE_DONE) {
        Log::Line(std::string("Records: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    return rc_ == SQLITE_ROW;
}

bool RecordsDb::Statement::Run() {
    while (Step()) {
    }
    // Step returns false for both the end and an error; rc_ tells them apart. After a failed
    // prepare it still holds that error, so Run is false.
    return rc_ == SQLITE_DONE;
}

std::int64_t RecordsDb::Statement::Int(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string RecordsDb::Statement::Text(int column) const {
    if (!stmt_) return {};
    // Text first, then the byte count, because fetching the text may convert the value: the
    // integer 42 becomes "42", 2 bytes. A NULL column gives an empty string.
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    int n = sqlite3_column_bytes(stmt_, column);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n))
             : std::string();
}

}  // namespace velmora
