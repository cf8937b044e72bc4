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

#include "platform/engine/StoreCodec.h"

namespace dog {

class Console;

// ReadOnly never creates, changes or moves anything at the path: for looking
// (`dogsim store list|get`), where a missing file reads as an empty store.
enum class StoreAccess { ReadWrite, ReadOnly };

// Not thread-safe: use it from the main loop. Keeps a reference to `console`, which must
// outlive it. A key has one type; setting it with another type replaces it, and reading it
// as another type gives the fallback. Keys are case-sensitive.
// A corrupt store of ours is moved aside (kept) and a fresh one started. Anything else at the
// path (a folder, a file that is not our database) is refused and left exactly as it is. A
// store that can be read but not written (read-only folder or file, full disk, another program
// holding its lock) is loaded and play goes on from memory; each case is one console line.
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

    // Opens or recovers the database at `path` (for writing, parent directories are made);
    // an empty path keeps the store in memory only. Waits at most a tenth of a second for a
    // lock another program holds, then reads and plays on from memory.
    SettingsStore(Console& console, std::filesystem::path path,
                  StoreAccess access = StoreAccess::ReadWrite);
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
    // False when something at the path held saved values that could not be read.
    bool readable() const { return readable_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    struct Db;

    void Open();
    void OpenPath();  // Open without the clean-up of what a failed open left
    void OpenForWriting();
    bool LoadReadOnly(std::string& reason);  // the saved values, with nothing written
    void Set(std::string_view key, Value v);
    bool Upsert(const std::string& key, const Value& v);  // false when the disk refused it
    void WriteFailed(std::string_view what);

    Console& console_;
    std::filesystem::path path_;
    StoreAccess access_;
    bool readable_ = true;
    std::map<std::string, Value, std::less<>> values_;
    std::unique_ptr<Db> db_;  // null when in memory only
};

}  // namespace dog
