#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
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
    // Opens (creating if needed) the store at `file`. Never throws: a file that is not a valid
    // SQLite database, fails its quick check or holds something other than our table is renamed
    // aside as "<file>.corrupt-<YYYYmmdd-HHMMSS>" (with "-<n>" when that exists), logged, and a
    // fresh store takes its place. A file that merely cannot be opened right now (locked, no
    // permission, a folder in the way) is left alone. Returns nullptr only when no store can be
    // opened at `file` at all (logged too). ":memory:" opens a store that lives in memory.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    // $XDG_DATA_HOME/velmora if XDG_DATA_HOME is set and absolute, else
    // $HOME/.local/share/velmora. Creates it.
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
    // another type replaces it.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every Set already survives the process being killed; Flush also pushes everything to the
    // disk itself, so it survives the machine losing power.
    void Flush();
    std::filesystem::path Path() const;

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
    Verdict Init(std::string& why);
    Verdict Inspect(Contents& contents, std::string& why);
    Verdict CreateSchema(std::string& why);
    Verdict Fail(int rc, std::string& why) const;
    Verdict Load(std::string& why);
    bool Prepare(sqlite3_stmt** stmt, const char* sql, std::string& why);
    const Value* Find(std::string_view key) const;
    void Write(std::string_view key, Value value);
    void Run(sqlite3_stmt* stmt, std::string_view what);
    void Failed(const std::string& what);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;  // null only for the last-resort store that keeps values in memory
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    bool failing_ = false;  // the last write did not reach the file
};

}  // namespace velmora
