#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// The local records (records.db): the analytics log and the planned notifications, in
// their own SQLite file beside the settings store. Every value goes in through bound
// parameters. Used on the main thread only.
class RecordsDb {
  public:
    // Opens (creating the folder and the tables when needed). Null, with a log line,
    // when the file cannot be opened; the services then carry on without records.
    static std::shared_ptr<RecordsDb> Open(const std::string& path);
    // For looking only (the dump tool): nothing is created, nothing can be written.
    static std::shared_ptr<RecordsDb> OpenReadOnly(const std::string& path);
    ~RecordsDb();
    RecordsDb(const RecordsDb&) = delete;
    RecordsDb& operator=(const RecordsDb&) = delete;

    class Statement {
      public:
        Statement(sqlite3* db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool Ok() const { return stmt_ != nullptr; }
        Statement& Bind(int index, std::int64_t value);
        Statement& Bind(int index, std::string_view text);
        bool Step();  // true while there is a row; false when done or failed
        bool Run();   // steps to the end; true when it ended without error
        std::int64_t Int(int column) const;
        std::string Text(int column) const;

      private:
        sqlite3_stmt* stmt_ = nullptr;
        int rc_ = SQLITE_OK;
    };

    Statement Prepare(const char* sql) { return Statement(db_, sql); }
    bool Exec(const char* sql);  // fixed SQL only, never built from values
    const std::string& Path() const { return path_; }

  private:
    RecordsDb(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    sqlite3* db_;
    std::string path_;
};

}  // namespace velmora
