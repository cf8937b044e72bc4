#include "platform/engine/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/engine/Console.h"

// Durability: the database runs in WAL mode with synchronous=NORMAL. A set is acknowledged
// once its commit frame has been written to the WAL with write(2); from then on it lives in
// the kernel's page cache, which outlives the process however it dies (SIGKILL included), and
// the next open replays it. Only an OS crash or power loss can drop the newest commits, and
// even then the file stays consistent. synchronous=FULL would add an fsync to every set
// (milliseconds on real disks, on the main loop); Save() checkpoints instead, which under
// NORMAL fsyncs the WAL and the database, for the moments that must survive power loss too.
//
// Layout: one table, settings(key, type, value), every value as text: ints in decimal,
// floats in the shortest form that parses back to the same float (NaN and infinities
// included, which a REAL column would turn into NULL), strings as given. The file is
// stamped with an application id so a foreign SQLite file is told apart from ours.

namespace dog {
namespace fs = std::filesystem;

namespace {

using StoreValues = std::map<std::string, StoredValue, std::less<>>;

constexpr int kApplicationId = 0x646F6753;  // "dogS"
static_assert(kApplicationId == 1685022547, "keep kCreateSchema in step");
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS settings ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    // Not `type IN (...)`: that builds a temporary b-tree on every write, tripling its cost.
    "  type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'),"
    "  value TEXT NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1685022547;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// Waits this long for another process (the game and a `dogsim store` command) to let go. Their
// writes take well under a millisecond; anything holding the lock longer is not going to let go
// soon, and the main loop must not stall on it.
constexpr int kBusyTimeoutMs = 100;

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Why an open failed: a corrupt store of ours is moved aside; an unavailable one (busy, locked,
// read-only, full disk) is read but left alone, as moving it would not help; a foreign one
// (a folder, another program's file) is not ours to touch at all.
enum class Fault { None, Corrupt, Unavailable, Foreign };
struct OpenResult {
    Fault fault = Fault::None;
    std::string reason;
};

OpenResult Failure(int rc, sqlite3* db) {
    const int primary = rc & 0xff;
    const bool corrupt = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    return {corrupt ? Fault::Corrupt : Fault::Unavailable,
            db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

// Runs a fixed statement and gives column 0 of its first row as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    int rc = Prepare(db, sql, s);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = ColumnText(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first line of an integrity report that names a problem, to keep the console line short.
std::string FirstProblem(const std::string& report) {
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && !line.starts_with("***")) {
            return line;
        }
    }
    return report;
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLITE_STATIC: every statement is stepped and reset before the bound text goes away.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    const auto taken = [](const fs::path& p) {
        std::error_code ec;
        return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
    };
    const auto sibling = [](const fs::path& p, const char* suffix) {
        fs::path s = p;
        s += suffix;
        return s;
    };
    std::array<char, 32> stamp{};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp.data(), stamp.size(), "%Y%m%dT%H%M%SZ", &utc);

    // rename(2) replaces an existing target, so find a name nothing holds yet.
    fs::path dest;
    for (int n = 0;; ++n) {
        dest = sibling(path, ".corrupt-");
        dest += stamp.data();
        if (n > 0) {
            dest += fmt::format("-{}", n);
        }
        if (!taken(dest) && !taken(sibling(dest, "-wal")) && !taken(sibling(dest, "-shm"))) {
            break;
        }
    }
    std::error_code ec;
    fs::rename(path, dest, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // The journal files go with the database they belong to: the log may hold its newest
    // commits, and SQLite would discard a log it found beside the fresh file.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = sibling(path, suffix);
        if (taken(from)) {
            fs::rename(from, sibling(dest, suffix), ec);
            if (ec) {
                error = from.string() + ": " + ec.message();
                return std::nullopt;
            }
        }
    }
    return dest;
}

// Reads the rows of a store of ours; a row that does not decode costs its key only.
OpenResult LoadRows(sqlite3* raw, const fs::path& path, StoreValues& values, Console& console) {
    Statement select;
    int rc = Prepare(raw, "SELECT key, type, value FROM settings", select);
    if ((rc & 0xff) == SQLITE_ERROR) {  // no such table or column: not our layout
        return {Fault::Corrupt, sqlite3_errmsg(raw)};
    }
    if (rc != SQLITE_OK) {
        return Failure(rc, raw);
    }
    StoreValues loaded;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        const std::string type = ColumnText(select.get(), 1);
        std::optional<StoredValue> value = DecodeValue(type, ColumnText(select.get(), 2));
        if (!value) {
            // One bad row (edited by hand) costs that key only, not the player's other settings.
            console.Errorf("settings store {}: ignoring key '{}': '{}' is not a valid {} value",
                           path.string(), key, ColumnText(select.get(), 2), type);
            continue;
        }
        loaded.emplace(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        return Failure(rc, raw);
    }
    values = std::move(loaded);
    return {};
}

// Checks that an open connection holds a store of ours (or nothing yet) and loads it.
// `fresh`: an empty database, ours to set up.
OpenResult ReadStore(sqlite3* raw, const fs::path& path, StoreValues& values, Console& console,
                     bool& fresh) {
    std::string appId, objects;
    int rc;
    if ((rc = QueryText(raw, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = QueryText(raw, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return Failure(rc, raw);
    }
    fresh = objects == "0";
    if (fresh) {
        values.clear();
        return {};
    }
    if (appId != std::to_string(kApplicationId)) {
        return {Fault::Foreign, "it is a SQLite database of something else"};
    }
    std::string check;
    if ((rc = QueryText(raw, "PRAGMA quick_check", check)) != SQLITE_OK) {
        return Failure(rc, raw);
    }
    if (check != "ok") {
        return {Fault::Corrupt, "integrity check failed: " + FirstProblem(check)};
    }
    return LoadRows(raw, path, values, console);
}

// What the first bytes say: SQLite files start with a fixed magic; anything else at the path
// is somebody else's file. Unreadable bytes are left for SQLite to report.
enum class Content { Empty, Sqlite, Other, Unknown };
Content Sniff(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Content::Unknown;
    }
    std::array<char, 16> head{};
    in.read(head.data(), head.size());
    const std::streamsize got = in.gcount();
    if (got == 0) {
        return Content::Empty;
    }
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    return got == 16 && std::string_view(head.data(), 16) == kMagic ? Content::Sqlite
                                                                    : Content::Other;
}

// "file:" URI of a path, for the open flags only URIs can carry.
std::string FileUri(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri + "?" + query;
}

OpenResult ReadWith(const std::string& uri, int flags, const fs::path& path, StoreValues& values,
                    Console& console) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(
        uri.c_str(), &raw, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    Connection conn(raw);
    if (rc != SQLITE_OK) {
        return Failure(rc, raw);
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool fresh = false;
    return ReadStore(raw, path, values, console, fresh);
}

// Reads the saved values without writing anything at `path`. With no log beside it the file
// holds every commit and reads as immutable (no lock, no -shm made). Else in place, read-only,
// which needs the -shm to exist or be creatable. Else, as in a read-only folder holding a log
// or under another program's exclusive lock, from a private copy of the file and its log.
// Not covered: a disk so full that neither the -shm nor a copy can be made while the log
// still holds commits (only after a killed session; a clean exit checkpoints the log).
OpenResult ReadOnly(const fs::path& path, StoreValues& values, Console& console) {
    fs::path wal = path;
    wal += "-wal";
    std::error_code ec;
    const bool noLog = !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
    OpenResult r;
    if (noLog) {
        r = ReadWith(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY, path, values, console);
        if (r.fault != Fault::Unavailable) {
            return r;
        }
    }
    r = ReadWith(FileUri(path, "mode=ro"), SQLITE_OPEN_READONLY, path, values, console);
    if (r.fault != Fault::Unavailable) {
        return r;
    }
    std::string tmpl = (fs::temp_directory_path(ec) / "dogsim-store-copy-XXXXXX").string();
    if (ec || !mkdtemp(tmpl.data())) {
        return r;
    }
    const fs::path dir = tmpl;
    const fs::path copy = dir / "settings.db";
    fs::path copyWal = copy;
    copyWal += "-wal";
    if (fs::copy_file(path, copy, ec) && (noLog || fs::copy_file(wal, copyWal, ec))) {
        OpenResult c =
            ReadWith(FileUri(copy, "mode=rw"), SQLITE_OPEN_READWRITE, path, values, console);
        if (c.fault != Fault::Unavailable) {
            r = c;
        }
    }
    fs::remove_all(dir, ec);
    return r;
}

}  // namespace

struct SettingsStore::Db {
    Connection conn;
    Statement upsert, erase, eraseAll;
    bool loaded = false;  // `values` holds what the file holds

    // Opens `path`, checks that it is a store of ours and loads it into `values`.
    // Reads come before any write, so a file that cannot be written is still loaded.
    OpenResult Open(const fs::path& path, StoreValues& values, Console& console);
};

OpenResult SettingsStore::Db::Open(const fs::path& path, StoreValues& values, Console& console) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(
        path.c_str(), &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    conn.reset(raw);
    if (rc != SQLITE_OK) {
        return Failure(rc, raw);
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Until the file is accepted, closing must not checkpoint or drop its log: a rejected
    // file is moved aside exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool fresh = false;
    if (OpenResult r = ReadStore(raw, path, values, console, fresh); r.fault != Fault::None) {
        return r;
    }
    loaded = true;

    if (sqlite3_db_readonly(raw, "main") == 1) {
        return {Fault::Unavailable, "it is read-only"};
    }
    std::string mode;
    if ((rc = QueryText(raw, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) {
        return Failure(rc, raw);
    }
    if (mode != "wal") {
        return {Fault::Unavailable, "write-ahead logging is not available there"};
    }
    const auto exec = [raw](const char* sql) {
        return sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    };
    // Taking the write lock once now finds another program holding it here, at start-up,
    // rather than in the first write of play.
    if ((rc = exec("PRAGMA synchronous = NORMAL")) != SQLITE_OK ||
        (rc = exec(fresh ? kCreateSchema : "BEGIN IMMEDIATE; ROLLBACK;")) != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_BUSY) {
            return {Fault::Unavailable, "another program holds its lock"};
        }
        return Failure(rc, raw);
    }
    if ((rc =
             Prepare(raw,
                     "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                     upsert)) != SQLITE_OK ||
        (rc = Prepare(raw, "DELETE FROM settings WHERE key = ?1", erase)) != SQLITE_OK ||
        (rc = Prepare(raw, "DELETE FROM settings", eraseAll)) != SQLITE_OK) {
        return Failure(rc, raw);
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

fs::path SettingsStore::DefaultPath() {
    // Relative XDG paths are to be ignored, as the base-directory convention says.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return fs::path(xdg) / "dogsim" / "settings.db";
    }
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    return home / ".local" / "share" / "dogsim" / "settings.db";
}

SettingsStore::SettingsStore(Console& console, fs::path path, StoreAccess access)
    : console_(console), path_(std::move(path)), access_(access) {
    if (!path_.empty()) {
        Open();
    }
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::LoadReadOnly(std::string& reason) {
    const OpenResult r = ReadOnly(path_, values_, console_);
    if (r.fault == Fault::None) {
        return true;
    }
    values_.clear();
    reason = r.reason;
    return false;
}

void SettingsStore::Open() {
    // Journal files this open makes; a failed open takes back the empty ones it left (a full
    // disk lets SQLite create them but not size them), so the folder is as it was found.
    std::vector<fs::path> journals;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path p = path_;
        p += suffix;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec))) journals.push_back(std::move(p));
    }
    OpenPath();
    if (db_) {
        return;
    }
    for (const fs::path& p : journals) {
        std::error_code ec;
        if (fs::is_regular_file(fs::symlink_status(p, ec)) && fs::file_size(p, ec) == 0) {
            fs::remove(p, ec);
        }
    }
}

void SettingsStore::OpenPath() {
    const std::string where = path_.string();
    std::error_code ec;
    const fs::file_status st = fs::status(path_, ec);
    const bool exists = fs::exists(st);
    // Never moved aside: `--store ~/Documents` or a typo naming a text file must not lose them.
    const char* foreign = !exists                          ? nullptr
                          : !fs::is_regular_file(st)       ? "it is not a regular file"
                          : Sniff(path_) == Content::Other ? "it is not an SQLite database"
                                                           : nullptr;
    if (foreign) {
        readable_ = false;
        console_.Errorf(
            "settings store: refusing {} ({}); it is left as it is and settings will not be "
            "saved this session: give a store path of its own",
            where, foreign);
        return;
    }
    if (access_ == StoreAccess::ReadWrite) {
        OpenForWriting();
        return;
    }
    std::string reason;
    if (exists && !LoadReadOnly(reason)) {
        readable_ = false;
        console_.Errorf("settings store: cannot read {} ({}); it is left as it is", where, reason);
    }
}

void SettingsStore::OpenForWriting() {
    const std::string where = path_.string();
    if (path_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            console_.Errorf(
                "settings store: cannot create the folder {} ({}); settings will not be saved "
                "this session",
                path_.parent_path().string(), ec.message());
            return;
        }
    }
    // At most two tries: the file as found, then a fresh one after moving a bad file aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto db = std::make_unique<Db>();
        OpenResult r = db->Open(path_, values_, console_);
        if (r.fault == Fault::None) {
            db_ = std::move(db);
            return;
        }
        const bool loaded = db->loaded;
        db.reset();  // closes the file before it is moved or read again

        if (r.fault == Fault::Foreign) {
            readable_ = false;
            values_.clear();
            console_.Errorf(
                "settings store: refusing {} ({}); it is left as it is and settings will not "
                "be saved this session: give a store path of its own",
                where, r.reason);
            return;
        }
        if (r.fault == Fault::Unavailable) {
            std::string readError;
            if (loaded || LoadReadOnly(readError)) {
                console_.Errorf(
                    "settings store: {} can be read but not written ({}); playing on from the "
                    "saved values, changes this session will not be saved",
                    where, r.reason);
            } else {
                readable_ = false;
                console_.Errorf(
                    "settings store: cannot use {} ({}); settings will not be saved this "
                    "session",
                    where, r.reason);
            }
            return;
        }
        readable_ = false;
        if (attempt == 1) {
            console_.Errorf(
                "settings store: cannot use {} ({}); settings will not be saved this session",
                where, r.reason);
            return;
        }
        values_.clear();
        std::string error;
        const std::optional<fs::path> moved = MoveAside(path_, error);
        if (!moved) {
            console_.Errorf(
                "settings store: {} is unusable ({}) and could not be moved aside "
                "({}); settings will not be saved this session",
                where, r.reason, error);
            return;
        }
        console_.Errorf(
            "settings store: {} is unusable ({}); moved it to {} and started a fresh "
            "store",
            where, r.reason, moved->string());
    }
}

void SettingsStore::WriteFailed(std::string_view what) {
    // Once: the store drops to memory only, so no later write is tried or reported.
    console_.Errorf(
        "settings store: cannot {} in {} ({}); playing on from memory, changes from "
        "now on will not be saved",
        what, path_.string(), sqlite3_errmsg(db_->conn.get()));
    db_.reset();
}

void SettingsStore::Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(v)).first;
    } else {
        // An unchanged value is already on disk; skipping saves a commit for per-frame setters.
        // Floats compare by bits so NaN and -0 are still written when they change.
        const bool same =
            it->second.index() == v.index() &&
            (v.index() == 1 ? std::bit_cast<std::uint32_t>(std::get<float>(v)) ==
                                  std::bit_cast<std::uint32_t>(std::get<float>(it->second))
                            : it->second == v);
        if (same) {
            return;
        }
        it->second = std::move(v);
    }
    if (db_ && !Upsert(it->first, it->second)) {
        WriteFailed("save '" + it->first + "'");
    }
}

bool SettingsStore::Upsert(const std::string& key, const Value& v) {
    std::array<char, 64> buf;
    sqlite3_stmt* s = db_->upsert.get();
    BindText(s, 1, key);
    BindText(s, 2, StoreTypeName(static_cast<StoreType>(v.index())));
    BindText(s, 3, EncodeValue(v, buf));
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

// Memory takes the batch whatever the disk does, as a single set would: play
// goes on from memory after a write failure.
void SettingsStore::Write(const Batch& batch) {
    for (const auto& [key, v] : batch.sets_) {
        values_.insert_or_assign(key, v);
    }
    if (!db_ || batch.sets_.empty()) {
        return;
    }
    sqlite3* conn = db_->conn.get();
    if (sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return WriteFailed("start saving '" + batch.sets_.front().first + "' and the keys with it");
    }
    for (const auto& [key, v] : batch.sets_) {
        if (!Upsert(key, v)) {
            std::string what = "save '" + key + "' with the keys written beside it";
            WriteFailed(what);  // reported before the rollback overwrites SQLite's message
            // db_ is gone; the connection went with it and rolled the transaction back.
            return;
        }
    }
    if (sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        WriteFailed("save '" + batch.sets_.front().first + "' and the keys with it");
    }
}

void SettingsStore::SetInt(std::string_view key, int v) {
    Set(key, v);
}
void SettingsStore::SetFloat(std::string_view key, float v) {
    Set(key, v);
}
void SettingsStore::SetString(std::string_view key, std::string_view v) {
    Set(key, std::string(v));
}

namespace {
template <class T, class Map>
const T* Find(const Map& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    const int* v = Find<int>(values_, key);
    return v ? *v : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    const float* v = Find<float>(values_, key);
    return v ? *v : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* v = Find<std::string>(values_, key);
    return v ? *v : std::string(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<StoreType> SettingsStore::TypeOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return static_cast<StoreType>(it->second.index());
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    // Written even for a key not in memory: it may be a bad row that Load skipped.
    if (!db_) {
        return;
    }
    sqlite3_stmt* s = db_->erase.get();
    BindText(s, 1, key);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        WriteFailed("delete '" + std::string(key) + "'");
    }
}

void SettingsStore::DeleteAll() {
    values_.clear();
    if (!db_) {
        return;
    }
    const int rc = sqlite3_step(db_->eraseAll.get());
    sqlite3_reset(db_->eraseAll.get());
    if (rc != SQLITE_DONE) {
        WriteFailed("delete every setting");
    }
}

void SettingsStore::Save() {
    if (!db_) {
        return;
    }
    const int rc = sqlite3_wal_checkpoint_v2(db_->conn.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             nullptr, nullptr);
    // Busy means another process is reading; every commit is in the WAL already, nothing lost.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        WriteFailed("sync");
    }
}

std::vector<StoreEntry> SettingsStore::List() const {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    std::array<char, 64> buf;
    for (const auto& [key, value] : values_) {
        out.push_back(
            {key, static_cast<StoreType>(value.index()), std::string(EncodeValue(value, buf))});
    }
    return out;
}

bool SettingsStore::persistent() const {
    return db_ != nullptr;
}

}  // namespace dog
