#pragma once
// Persisted key-value settings: reads come from memory, every change is written through
// to a SQLite database so a killed process loses no acknowledged write.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dog {

class Console;

enum class StoreType { Int, Float, String };

struct StoreEntry {
    std::string key;
    StoreType type;
    std::string value;  // as text; floats in their shortest exact form
};

const char* StoreTypeName(StoreType type);  // "int", "float", "string"

// Not thread-safe: use it from the main loop. Keeps a reference to `console`, which must
// outlive it. A key has one type; setting it with another type replaces it, and reading it
// as another type gives the fallback. Keys are case-sensitive.
// A corrupt or unopenable database file is moved aside (kept) and a fresh one started; when
// the disk cannot be written the store reports it once and carries on from memory.
class SettingsStore {
  public:
    // $XDG_DATA_HOME/dogsim/settings.db, else ~/.local/share/dogsim/settings.db
    static std::filesystem::path DefaultPath();

    // Opens or recovers the database at `path` (parent directories are made);
    // an empty path keeps the store in memory only.
    SettingsStore(Console& console, std::filesystem::path path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);
    bool HasKey(std::string_view key) const;
    std::optional<StoreType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();                           // checkpoint: everything so far reaches the disk
    std::vector<StoreEntry> List() const;  // sorted by key
    bool persistent() const;  // false when in memory only (no path, or after a disk failure)
    const std::filesystem::path& path() const { return path_; }

  private:
    using Value = std::variant<int, float, std::string>;  // index matches StoreType
    struct Db;

    void Open();
    void Set(std::string_view key, Value v);
    void WriteFailed(std::string_view what);

    Console& console_;
    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    std::unique_ptr<Db> db_;  // null when in memory only
};

}  // namespace dog
