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
    using Value = std::variant<int, float, std::string>;  // index matches StoreType

  public:
    // Keys that only make sense together, written all or nothing (one transaction):
    //   store.Write(SettingsStore::Batch().Int("watchv", 3).String("Firstdate", end));
    class Batch {
      public:
        Batch& Int(std::string_view key, int v) { return Add(key, v); }
        Batch& Float(std::string_view key, float v) { return Add(key, v); }
        Batch& String(std::string_view key, std::string_view v) { return Add(key, std::string(v)); }

      private:
        friend class SettingsStore;
        Batch& Add(std::string_view key, Value v) {
            sets_.emplace_back(std::string(key), std::move(v));
            return *this;
        }
        std::vector<std::pair<std::string, Value>> sets_;  // in order; a later set of a key wins
    };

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
    // Every set of the batch, in one commit: a process killed part way leaves all or none.
    void Write(const Batch& batch);
    bool HasKey(std::string_view key) const;
    std::optional<StoreType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();                           // checkpoint: everything so far reaches the disk
    std::vector<StoreEntry> List() const;  // sorted by key
    bool persistent() const;  // false when in memory only (no path, or after a disk failure)
    const std::filesystem::path& path() const { return path_; }

  private:
    struct Db;

    void Open();
    void Set(std::string_view key, Value v);
    bool Upsert(const std::string& key, const Value& v);  // false when the disk refused it
    void WriteFailed(std::string_view what);

    Console& console_;
    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    std::unique_ptr<Db> db_;  // null when in memory only
};

}  // namespace dog
