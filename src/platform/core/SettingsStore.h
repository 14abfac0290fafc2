#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// The player's settings and progress: typed keys (int, float, text) kept in a SQLite file in
// the user's data folder. Reads come from an in-memory copy, because the game reads some keys
// every frame; every Set and Delete is committed to the file before it returns, so a process
// killed at any instant keeps it. Used from the main thread only.
class SettingsStore {
  public:
    // How far the store keeps what is set: every write reaches the file, or the file can only
    // be read (a read-only folder or file) and writes stay in memory for this run, or there is
    // no file at all (no usable data folder). `Recovered` is a store that was damaged: what
    // could still be read from it was kept, in a fresh file.
    enum class Standing { Saving, Recovered, ReadOnly, MemoryOnly };

    // Opens (creating if needed) the store at `file`. Never throws: a file that is not a valid
    // SQLite database, fails its quick check or holds something other than our table is renamed
    // aside as "<file>.corrupt-<YYYYmmdd-HHMMSS>" (with "-<n>" when that exists), logged, and a
    // fresh store takes its place, holding every key that could still be read from the damaged
    // one. A file that can be read but not written is opened read-only: its values are kept and
    // later writes stay in memory. A file that cannot be opened at all (locked, no permission, a
    // folder in the way) is left alone and nullptr returned (logged too). ":memory:" opens a
    // store that lives in memory.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    // Opens the file for reading only, whatever its permissions: nothing is ever written to it.
    static std::unique_ptr<SettingsStore> OpenReadOnly(const std::filesystem::path& file);
    // $XDG_DATA_HOME/velmora if XDG_DATA_HOME is set and absolute, else
    // $HOME/.local/share/velmora, with the home folder from the user database when HOME is
    // unset or relative. The one data folder of the game: the records and the log use it too.
    static std::filesystem::path DataFolder();
    // DataFolder(), created.
    static std::filesystem::path DefaultFolder();

    // The game's one store. Install() replaces it (tests install one in a temp folder; nullptr
    // makes the next Get() open the default one again). Get() opens
    // <DefaultFolder()>/settings.db on first use; if that fails it falls back to an in-memory
    // store so the game still runs.
    static SettingsStore& Get();
    static void Install(std::unique_ptr<SettingsStore> store);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holds one typed value: reading it as another type gives `def`, and setting it with
    // another type replaces it. Set, Delete and Flush return whether the change is in the file;
    // when it is not (a full disk, a read-only store) the value still holds for this run.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Sets a text key to what `merge` makes of the text the file holds for it now (nullopt when
    // it holds none), reading and writing in one write transaction: another copy of the game
    // writing the key in between is never overwritten by an older copy. On a store that cannot
    // write, `merge` gets the value held in memory. Returns whether the result is in the file.
    bool MergeString(std::string_view key,
                     const std::function<std::string(const std::optional<std::string>&)>& merge);
    // Every Set already survives the process being killed; Flush also pushes everything to the
    // disk itself, so it survives the machine losing power.
    bool Flush();
    std::filesystem::path Path() const;
    Standing standing() const { return standing_; }
    // Lets the file grow to about `bytes` and no further, for this connection: a quota, and how
    // tests play a full disk.
    void LimitFileSize(std::int64_t bytes);
    // True while the last write reached the file (always false on a store that cannot write).
    bool Saving() const { return db_ && !readOnly_ && !failing_; }

  private:
    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    enum class Verdict { Ok, Damaged, Failed };
    enum class Contents { Empty, Ours, Foreign };

    explicit SettingsStore(std::filesystem::path path);
    Verdict Init(std::string& why, bool readOnly = false);
    int Recover(const std::filesystem::path& damaged);
    Verdict Inspect(Contents& contents, std::string& why);
    Verdict CreateSchema(std::string& why);
    Verdict Fail(int rc, std::string& why) const;
    Verdict Load(std::string& why);
    bool Prepare(sqlite3_stmt** stmt, const char* sql, std::string& why);
    const Value* Find(std::string_view key) const;
    bool Write(std::string_view key, Value value);
    bool Run(sqlite3_stmt* stmt, std::string_view what);
    bool Unsaved(std::string_view what);
    void Failed(std::string_view what, const char* error);
    void Bind(sqlite3_stmt* stmt, std::string_view key, const Value& value);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;  // null only for the last-resort store that keeps values in memory
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    bool failing_ = false;   // the last write did not reach the file
    bool readOnly_ = false;  // opened for reading only: writes stay in memory
    Standing standing_ = Standing::Saving;
    std::set<std::string, std::less<>>
        unsaved_;  // keys logged as not saved since the last write that was
};

}  // namespace velmora
