#include "engine/store/sqlite_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/i18n.hpp"
#include "engine/core/log.hpp"

// [SECTION] the file's layout
// [SECTION] opening: checks, moving a damaged file aside, the memory fallback
// [SECTION] reporting trouble
// [SECTION] reading values of another type
// [SECTION] reads and writes

namespace engine {

// [SECTION] the file's layout
//
// One table, one row per key. `type` says how `value` was written: "int" holds the integer,
// "float" holds the float's 32 bits as an integer (SQLite's REAL would lose NaN payloads and turn
// NaN into NULL), "string" holds the bytes as TEXT. `value` has no declared type, so SQLite keeps
// each value in the storage class it was bound with.
//
// Durability: the file runs in WAL mode. Every write is its own transaction (writes made together
// share one), written to the WAL before the call returns, so it survives a kill of the process at once. The syncs that make it
// survive a power loss or an OS crash too are not made in the frame: the main connection syncs
// nothing (synchronous=OFF, no checkpoints of its own: not even the sync of a new WAL header that
// NORMAL makes), and a keeper thread, woken after every commit, checkpoints through a connection
// of its own with synchronous=FULL (the WAL is synced, copied into the file, the file synced), a
// few milliseconds after the write on a disk that syncs as fast as this one; writes made
// meanwhile wait for its next round. The main file is written only by those checkpoints, after
// the WAL they copy is synced, so a power loss can cost the last writes, never the file. Closing
// runs the keeper's last round first. On a slow disk (a phone's flash: 10 to 30 ms a sync) a
// frame never waits for one (see bench/slow_disk.sh). A
// store on a test's own VFS keeps the syncs in its commits (synchronous=FULL, SQLite's own
// checkpoints), so that faults injected there fall where the test counts them.

namespace {

constexpr int kApplicationId = 0x4C55444F;  // "LUDO" in the file header: marks the file as ours
constexpr int kSchemaVersion = 1;
// Waits for another process's lock. Opening happens before the first frame and may wait longer;
// a read or a write happens during a frame and must not stall it.
constexpr int kOpenWaitMs = 1000;
constexpr int kReadWaitMs = 20;
constexpr int kWriteWaitMs = 4;
// Creating the table, like closing with unsaved writes (SqliteStore::kCloseWaitMs), cannot do
// without the lock: worth a longer wait (another process writing without a pause can hold the lock
// for seconds on a loaded machine).
constexpr int kCreateWaitMs = 5000;

const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value NOT NULL)";

enum class OpenResult { Ok, Damaged, Unusable };

std::string errmsg(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool is_busy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Steps a statement, trying again while another process holds the lock, for at most `wait_ms`
// (the connection's busy timeout is set to the same bound). Some cases (a WAL being recovered, a
// stale read snapshot) report busy at once; those are retried here with a short sleep.
int step_with_retry(sqlite3_stmt* stmt, int wait_ms = kOpenWaitMs) {
    sqlite3_busy_timeout(sqlite3_db_handle(stmt), wait_ms);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (int attempt = 0;; ++attempt) {
        int rc = sqlite3_step(stmt);
        if (!is_busy(rc) || std::chrono::steady_clock::now() >= deadline) return rc;
        sqlite3_reset(stmt);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempt < 10 ? 1 : 20, wait_ms)));
    }
}

// Runs SQL that returns no rows we need; the result code of the first failure, or SQLITE_OK.
int exec(sqlite3* db, const char* sql, int wait_ms = kOpenWaitMs) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    do {
        rc = step_with_retry(stmt, wait_ms);
    } while (rc == SQLITE_ROW);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first column of every row, as text; the result code in *rc.
std::vector<std::string> query_column(sqlite3* db, const char* sql, int* rc) {
    std::vector<std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (*rc != SQLITE_OK) return rows;
    while ((*rc = step_with_retry(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
    return rows;
}

// "name type notnull pk" of each column of our table, to compare with the layout we create.
std::vector<std::string> table_columns(sqlite3* db, int* rc) {
    std::vector<std::string> columns;
    sqlite3_stmt* stmt = nullptr;
    *rc = sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &stmt, nullptr);
    if (*rc != SQLITE_OK) return columns;
    while ((*rc = step_with_retry(stmt)) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        columns.push_back(text(1) + " " + text(2) + " " + text(3) + " " + text(5));
    }
    sqlite3_finalize(stmt);
    if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
    return columns;
}

const std::vector<std::string>& expected_columns() {
    static const std::vector<std::string> columns = {"key TEXT 1 1", "type TEXT 1 0", "value  1 0"};
    return columns;
}

// Whether a table has the columns key, type and value, whatever else it has: then its rows can
// be read as ours.
bool has_our_columns(const std::vector<std::string>& columns) {
    int found = 0;
    for (const std::string& c : columns)
        for (const char* name : {"key ", "type ", "value "})
            if (c.rfind(name, 0) == 0) ++found;
    return found == 3;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string timestamp_now() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves the file (and its WAL, shared-memory and journal companions) to a free name next to it.
// Returns the new name of the main file, or "" when it could not be moved.
std::string move_aside(const std::string& path) {
    std::string base = path + ".damaged-" + timestamp_now();
    std::string target = base;
    for (int n = 2; exists(target) || exists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) return "";
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        std::string from = path + companion;
        if (exists(from)) std::rename(from.c_str(), (target + companion).c_str());
    }
    return target;
}

// Names the kind of what is at `path` when it is no regular file (following links), or "" when it
// is one or there is nothing there.
std::string not_a_file(const std::string& path) {
    struct stat link {}, st {};
    if (::lstat(path.c_str(), &link) != 0) return "";
    if (::stat(path.c_str(), &st) != 0) return "a link to nothing";
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "no regular file";
}

// The settings file or one of its companions that is no regular file would make SQLite fail, or
// block for ever (a FIFO opened for reading waits for a writer): it is refused before anything
// opens it, and moved aside where it can be. False when one is still in the way.
bool refuse_what_is_no_file(const std::string& path) {
    for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = path + companion;
        const std::string kind = not_a_file(name);
        if (kind.empty()) continue;
        std::string target = name + ".not-a-file-" + timestamp_now();
        for (int n = 2; exists(target); ++n) target = name + ".not-a-file-" + timestamp_now() + "-" + std::to_string(n);
        if (std::rename(name.c_str(), target.c_str()) != 0) {
            log_error("store", name + " is " + kind + ", not a settings file, and cannot be moved aside");
            return false;
        }
        log_error("store", name + " is " + kind + ", not a settings file: moved aside to " + target);
    }
    return true;
}

// A WAL file beside the store is replayed into it when it is opened, whatever database wrote it.
// One that plainly belongs to another database (a copied or restored file beside ours) is moved
// aside first, never deleted. What can be checked without SQLite's help: the WAL's page size
// against the file's, and the database header in the WAL's last committed copy of page 1, when it
// has one, against our application id. FIXME: a stray WAL of another file of ours, or one that
// never rewrote page 1, cannot be told apart (see the README's known limits).
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

std::string stray_wal_reason(const std::string& path) {
    std::string wal = path + "-wal";
    std::FILE* w = std::fopen(wal.c_str(), "rb");
    if (!w) return "";
    std::FILE* db = std::fopen(path.c_str(), "rb");
    unsigned char header[32] = {}, db_header[100] = {};
    bool whole = std::fread(header, 1, sizeof header, w) == sizeof header;
    bool db_whole = db && std::fread(db_header, 1, sizeof db_header, db) == sizeof db_header;
    if (db) std::fclose(db);
    std::string reason;
    std::uint32_t magic = be32(header);
    // A WAL too short to hold a header, or without the magic number, is ignored by SQLite itself.
    if (whole && db_whole && (magic == 0x377f0682u || magic == 0x377f0683u)) {
        std::uint32_t page_size = be32(header + 8);
        std::uint32_t db_page_size = (std::uint32_t{db_header[16]} << 8) | db_header[17];
        if (db_page_size == 1) db_page_size = 65536;
        if (page_size != db_page_size) {
            reason = "its pages are " + std::to_string(page_size) + " bytes, the file's " + std::to_string(db_page_size);
        } else if (page_size >= 512 && page_size <= 65536) {
            // Frames: a 24-byte header (page number, size after commit, the WAL's two salts) and
            // the page. The last page 1 of a commit whose salts match is what SQLite would use.
            std::vector<unsigned char> frame(24 + page_size);
            std::vector<unsigned char> page1;
            while (std::fread(frame.data(), 1, frame.size(), w) == frame.size()) {
                if (be32(frame.data() + 8) != be32(header + 16) || be32(frame.data() + 12) != be32(header + 20)) break;
                if (be32(frame.data()) == 1) page1.assign(frame.begin() + 24, frame.begin() + 24 + 100);
            }
            if (!page1.empty()) {
                std::uint32_t app_id = be32(page1.data() + 68);
                if (std::memcmp(page1.data(), "SQLite format 3", 16) != 0)
                    reason = "its copy of the first page is no database header";
                else if (app_id != static_cast<std::uint32_t>(kApplicationId) && be32(db_header + 68) == static_cast<std::uint32_t>(kApplicationId))
                    reason = "it belongs to a database with application id " + std::to_string(app_id);
            }
        }
    }
    std::fclose(w);
    return reason;
}

void move_stray_wal_aside(const std::string& path) {
    std::string reason = stray_wal_reason(path);
    if (reason.empty()) return;
    std::string target = path + "-wal.stray-" + timestamp_now();
    for (int n = 2; exists(target); ++n) target = path + "-wal.stray-" + timestamp_now() + "-" + std::to_string(n);
    if (std::rename((path + "-wal").c_str(), target.c_str()) != 0) {
        log_error("store", "the WAL file beside " + path + " is not its own (" + reason + ") and cannot be moved aside");
        return;
    }
    std::remove((path + "-shm").c_str());  // its index of the WAL we just moved; SQLite makes a new one
    log_error("store", "moved a WAL file that is not the settings file's own aside to " + target + " (" + reason + ")");
}

// Runs the transaction that creates our table, unless another process opening the same new file
// creates it first. That process may go on writing without a pause and hold the lock for seconds,
// so the lock is asked for in short waits, and between them we look whether the table is there.
// Some busy results come at once, without the busy timeout's wait (a connection that read the
// file just before another one switched it to WAL): those are retried too.
int create_unless_another_did(sqlite3* db, const char* create) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCreateWaitMs);
    int rc = SQLITE_OK;
    for (int attempt = 0;; ++attempt) {
        sqlite3_busy_timeout(db, kReadWaitMs);
        rc = sqlite3_exec(db, create, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) rc = sqlite3_extended_errcode(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!is_busy(rc)) break;
        int count_rc = SQLITE_OK;
        std::vector<std::string> made =
            query_column(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'", &count_rc);
        if (count_rc == SQLITE_OK && !made.empty() && made.front() != "0") {
            rc = SQLITE_OK;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 10 ? 1 : 20));
    }
    sqlite3_busy_timeout(db, kOpenWaitMs);
    return rc;
}

// [SECTION] opening: keeping every row that reads
//
// A file of ours with rows that do not read (a type the table's check refuses, a NULL value, a
// float's bits out of range, a key that is no text), another layout of our table (an added
// column, an index or a trigger of its own) or a broken index is repaired, not thrown away: the
// old table is copied whole into the side file "<name>.set-aside", and our table is made anew from
// every row that reads, in one transaction. Only a file SQLite itself cannot read is moved aside.

// A row that reads (see SqliteStore::stored()), as SQL over the columns key, type and value.
constexpr const char* kRowReads =
    "typeof(key) = 'text' AND type IN ('int', 'float', 'string') AND value IS NOT NULL AND "
    "NOT (type = 'float' AND typeof(value) = 'integer' AND (value < 0 OR value > 4294967295))";

// What integrity_check says of a file: nothing wrong, only rows or indexes of our table (which
// a rebuild mends), or damage that SQLite cannot read past.
enum class Integrity { Ok, OurRows, Damaged };

Integrity classify_integrity(sqlite3* db, const std::vector<std::string>& messages) {
    if (messages.size() == 1 && messages.front() == "ok") return Integrity::Ok;
    if (messages.empty()) return Integrity::Damaged;
    int rc = SQLITE_OK;
    std::vector<std::string> our_indexes =
        query_column(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'settings'", &rc);
    bool ours = false;
    for (const std::string& m : messages) {
        auto starts = [&](const char* prefix) { return m.rfind(prefix, 0) == 0; };
        auto names_our_index = [&] {
            for (const std::string& index : our_indexes)
                if (m.size() >= index.size() && m.compare(m.size() - index.size(), index.size(), index) == 0) return true;
            return false;
        };
        if (starts("CHECK constraint failed in ") || starts("NULL value in "))
            ours = ours || m == "CHECK constraint failed in settings" || starts("NULL value in settings.");
        else if (starts("non-unique entry in index ") || starts("wrong # of entries in index ") || starts("row "))
            ours = ours || names_our_index();
        else
            return Integrity::Damaged;
    }
    return ours ? Integrity::OurRows : Integrity::Ok;  // rows of another table are not ours to mend
}

// The rows that do not read, as the log names them ('KEY' (type, storage)); their count in *count.
std::string quoted_keys(sqlite3* db, int* count) {
    std::string sql = std::string("SELECT typeof(key), key, coalesce(type, 'NULL'), typeof(value) FROM settings WHERE NOT (") +
                      kRowReads + ")";
    sqlite3_stmt* stmt = nullptr;
    *count = 0;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return out;
    auto text = [&](int i) {
        const unsigned char* t = sqlite3_column_text(stmt, i);
        return std::string(t ? reinterpret_cast<const char*>(t) : "", t ? sqlite3_column_bytes(stmt, i) : 0);
    };
    while (step_with_retry(stmt) == SQLITE_ROW) {
        if (++*count > 20) continue;
        const std::string key = text(0) == "text" ? "'" + printable(text(1), 60) + "'" : "a key of type " + text(0);
        out += (out.empty() ? "" : ", ") + key + " (" + printable(text(2), 60) + ", " + text(3) + ")";
    }
    sqlite3_finalize(stmt);
    if (*count > 20) out += ", and " + std::to_string(*count - 20) + " more";
    return out;
}

// Copies the table whole into the side file, then makes it anew from the rows that read. False
// (and the file as it was) when the copy cannot be made: rows are never dropped unkept.
bool rebuild_settings(sqlite3* db, const std::string& path, const std::string& why) {
    const std::string side = path + ".set-aside";
    if (std::string kind = not_a_file(side); !kind.empty()) {
        log_error("store", "cannot keep the unreadable rows of " + path + ": " + side + " is " + kind);
        return false;
    }
    int bad_count = 0;
    const std::string bad = quoted_keys(db, &bad_count);
    const std::string copy = "settings_" + timestamp_now();
    bool copied = false;
    sqlite3_stmt* attach = nullptr;
    if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS aside", -1, &attach, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(attach, 1, side.data(), static_cast<int>(side.size()), SQLITE_STATIC);
        if (step_with_retry(attach) == SQLITE_DONE) {
            std::string sql = "BEGIN IMMEDIATE; CREATE TABLE aside.\"" + copy + "\" AS SELECT * FROM main.settings; COMMIT;";
            copied = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            if (!copied && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "DETACH DATABASE aside", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_finalize(attach);
    if (!copied) {
        log_error("store", "cannot copy the settings table of " + path + " to " + side + ": " + errmsg(db));
        return false;
    }
    std::string rebuild = std::string("BEGIN IMMEDIATE; ") +
                          "CREATE TABLE settings_rebuilt (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK "
                          "(type IN ('int', 'float', 'string')), value NOT NULL); ";
    rebuild += std::string("INSERT OR IGNORE INTO settings_rebuilt (key, type, value) SELECT key, type, value FROM "
                           "settings WHERE ") + kRowReads + "; ";
    rebuild += "DROP TABLE settings; ALTER TABLE settings_rebuilt RENAME TO settings; PRAGMA application_id = " +
               std::to_string(kApplicationId) + "; COMMIT;";
    if (sqlite3_exec(db, rebuild.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        log_error("store", "cannot make the settings table of " + path + " anew: " + errmsg(db));
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    log_error("store", "settings file " + path + " " + why + (bad_count ? "; rows that could not be read: " + bad : std::string()) +
                           "; the old table is kept in " + side + " as " + copy + ", every row that reads is kept");
    return true;
}

// Checks an opened file and gives it our layout when it has none yet, or mends it (above).
OpenResult check_and_prepare(sqlite3* db, const std::string& path) {
    int rc = SQLITE_OK;
    std::vector<std::string> check = query_column(db, "PRAGMA integrity_check", &rc);
    const Integrity integrity = rc == SQLITE_OK ? classify_integrity(db, check) : Integrity::Damaged;
    if (is_damage(rc) || (rc == SQLITE_OK && integrity == Integrity::Damaged)) {
        log_error("store", "settings file " + path + " is damaged (" +
                               (rc == SQLITE_OK ? (check.empty() ? "no result" : check.front()) : errmsg(db)) + ")");
        return OpenResult::Damaged;
    }
    if (rc != SQLITE_OK) {
        log_error("store", "cannot read settings file " + path + ": " + errmsg(db));
        return OpenResult::Unusable;
    }

    std::vector<std::string> app_id = query_column(db, "PRAGMA application_id", &rc);
    std::vector<std::string> tables =
        rc == SQLITE_OK ? query_column(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", &rc)
                        : std::vector<std::string>{};
    std::vector<std::string> ours =
        rc == SQLITE_OK ? query_column(db, "SELECT type || ' ' || coalesce(sql, '') FROM sqlite_master WHERE name = 'settings'", &rc)
                        : std::vector<std::string>{};
    if (rc != SQLITE_OK) {
        log_error("store", "cannot read settings file " + path + ": " + errmsg(db));
        return is_damage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    const bool has_table = ours.size() == 1 && ours.front().rfind("table CREATE TABLE", 0) == 0 &&
                           has_our_columns(table_columns(db, &rc));
    const bool our_id = app_id.empty() || app_id.front() == "0" || app_id.front() == std::to_string(kApplicationId);
    // Another program's file: another application id, or tables of its own and none of ours with
    // our columns (tables beside ours in a file of ours are left as they are).
    if (!our_id || (!tables.empty() && !has_table)) {
        log_error("store", "settings file " + path + " belongs to something else (application id " +
                               (app_id.empty() ? "?" : app_id.front()) + ", " + std::to_string(tables.size()) +
                               " tables, none of them ours)");
        return OpenResult::Damaged;
    }
    if (tables.empty()) {
        // A new file (or one another process is creating right now: IF NOT EXISTS and the lock of
        // the immediate transaction make both of us agree).
        std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema + "; PRAGMA application_id = " +
                             std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                             std::to_string(kSchemaVersion) + "; COMMIT;";
        rc = create_unless_another_did(db, create.c_str());
        if (rc != SQLITE_OK) {
            log_error("store", "cannot create the settings table in " + path + ": " + sqlite3_errstr(rc));
            return OpenResult::Unusable;
        }
    }
    std::vector<std::string> columns = table_columns(db, &rc);
    std::vector<std::string> extras = rc == SQLITE_OK
        ? query_column(db, "SELECT type || ' ' || name FROM sqlite_master WHERE tbl_name = 'settings' AND name NOT IN "
                           "('settings', 'sqlite_autoindex_settings_1')", &rc)
        : std::vector<std::string>{};
    int bad_count = 0;
    if (rc == SQLITE_OK) quoted_keys(db, &bad_count);
    if (rc != SQLITE_OK) {
        log_error("store", "cannot read settings file " + path + ": " + errmsg(db));
        return OpenResult::Unusable;
    }
    std::string why;
    if (columns != expected_columns()) why = "has a settings table of another layout";
    else if (!extras.empty()) why = "has " + extras.front() + " on its settings table";
    else if (integrity == Integrity::OurRows) why = "fails its check (" + check.front() + ")";
    else if (bad_count > 0) why = "holds rows that cannot be read";
    if (!why.empty() && !rebuild_settings(db, path, why)) return OpenResult::Unusable;
    return OpenResult::Ok;
}

// How a file is opened: for writing; read-only (a folder or disk that takes no writes); or
// immutable, the last resort when not even SQLite's lock files can be made beside it.
enum class Access { ReadWrite, ReadOnly, Immutable };

// The checks of check_and_prepare() for a file opened read-only: nothing is created or changed. A
// damaged file is only reported, as it cannot be moved aside either.
OpenResult check_read_only(sqlite3* db, const std::string& path) {
    int rc = SQLITE_OK;
    std::vector<std::string> check = query_column(db, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK || classify_integrity(db, check) == Integrity::Damaged) {
        log_error("store", "cannot read settings file " + path + " read-only: " +
                               (rc == SQLITE_OK ? (check.empty() ? "no result" : check.front()) : errmsg(db)));
        return OpenResult::Unusable;
    }
    std::vector<std::string> columns = table_columns(db, &rc);
    if (rc != SQLITE_OK || (!columns.empty() && !has_our_columns(columns))) {  // rows that do not read read as absent
        log_error("store", "settings file " + path + " holds no settings table of ours");
        return OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

OpenResult open_database(const std::string& path, sqlite3** out, const char* vfs, Access access) {
    *out = nullptr;
    sqlite3* db = nullptr;
    int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    std::string name = path;
    if (access == Access::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = "file:";
        for (char c : path) {  // a URI path: escape what would end or change it
            if (c == '%' || c == '?' || c == '#') {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
                name += buf;
            } else {
                name += c;
            }
        }
        name += "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, vfs);
    if (rc != SQLITE_OK) {
        log_error("store", "cannot open settings file " + path + ": " + errmsg(db));
        sqlite3_close(db);
        return OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenWaitMs);

    OpenResult result = access == Access::ReadWrite ? check_and_prepare(db, path) : check_read_only(db, path);
    if (result == OpenResult::Ok && access == Access::ReadWrite) {
        int jrc = SQLITE_OK;
        std::vector<std::string> mode = query_column(db, "PRAGMA journal_mode = WAL", &jrc);
        if (jrc != SQLITE_OK || mode.empty() || mode.front() != "wal")
            log_warning("store", "settings file " + path + " stays in journal mode " +
                                     (mode.empty() ? errmsg(db) : mode.front()));
        const bool keeper = vfs == nullptr;  // see "Durability" above
        if (exec(db, keeper ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL") != SQLITE_OK ||
            (keeper && exec(db, "PRAGMA wal_autocheckpoint = 0") != SQLITE_OK)) {
            log_error("store", "cannot set synchronous writes on " + path + ": " + errmsg(db));
            result = OpenResult::Unusable;
        } else if (sqlite3_db_readonly(db, "main") == 1) {
            log_error("store", "settings file " + path + " can only be read");
            result = OpenResult::Unusable;
        }
    }
    if (result != OpenResult::Ok) {
        sqlite3_close(db);
        return result;
    }
    *out = db;
    return OpenResult::Ok;
}

// The file and its WAL copied into a fresh folder of the system's temporary folder, where SQLite
// can make the WAL's shared memory, and opened read-only there with SQLite's own file access.
// `folder` is left naming the folder, to be removed when the file is closed.
OpenResult open_private_copy(const std::string& path, sqlite3** db, std::string* folder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-settings-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return OpenResult::Unusable;
    *folder = pattern;
    const std::string copy = *folder + "/settings.db";
    std::error_code ec;
    std::filesystem::copy_file(path, copy, ec);
    if (!ec) std::filesystem::copy_file(path + "-wal", copy + "-wal", ec);
    if (ec) log_error("store", "cannot copy " + path + " and its WAL: " + ec.message());
    OpenResult result = ec ? OpenResult::Unusable : open_database(copy, db, nullptr, Access::ReadOnly);
    if (result != OpenResult::Ok) {
        std::filesystem::remove_all(*folder, ec);
        folder->clear();
    }
    return result;
}

}  // namespace

// [SECTION] opening: checks, moving a damaged file aside, the memory fallback

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, const char* vfs) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->m_path = path;
    if (!store->open_file(path, vfs)) {
        log_error("store", "keeping settings in memory for this run; nothing will be saved to " + path);
        store->m_trouble = N_("Progress cannot be saved: the settings file cannot be used");
    }
    return store;
}

SqliteStore::~SqliteStore() {
    save_unsaved_now();
    stop_keeper();
    close_file();  // the last connection's close checkpoints and syncs what is left
}

// [SECTION] the keeper: syncs and checkpoints off the frame

int SqliteStore::wal_committed(void* self, sqlite3*, const char*, int) {
    static_cast<SqliteStore*>(self)->wake_keeper();
    return SQLITE_OK;
}

void SqliteStore::wake_keeper() {
    {
        std::lock_guard lock(m_keeper_mutex);
        ++m_commits;
    }
    m_keeper_wake.notify_one();
}

void SqliteStore::start_keeper(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        exec(db, "PRAGMA synchronous = FULL") != SQLITE_OK) {
        log_warning("store", "no keeper for " + path + " (" + errmsg(db) + "): its writes are synced as they are made");
        sqlite3_close(db);
        exec(m_db, "PRAGMA synchronous = FULL");
        exec(m_db, "PRAGMA wal_autocheckpoint = 1000");
        return;
    }
    sqlite3_busy_timeout(db, kOpenWaitMs);
    m_keeper_db = db;
    sqlite3_wal_hook(m_db, wal_committed, this);
    m_keeper = std::jthread([this](std::stop_token stop) { keep(stop); });
}

void SqliteStore::stop_keeper() {
    if (!m_keeper.joinable()) return;
    m_keeper.request_stop();
    m_keeper_wake.notify_one();
    m_keeper.join();
    sqlite3_wal_hook(m_db, nullptr, nullptr);
    // The last round, synced, before the main connection's close checkpoints whatever is left.
    sqlite3_wal_checkpoint_v2(m_keeper_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close(m_keeper_db);
    m_keeper_db = nullptr;
    exec(m_db, "PRAGMA synchronous = FULL");
}

void SqliteStore::keep(std::stop_token stop) {
    std::uint64_t kept = 0;  // the commits the last round covered
    for (;;) {
        {
            std::unique_lock lock(m_keeper_mutex);
            m_keeper_wake.wait(lock, stop, [&] { return m_commits != kept; });
            if (stop.stop_requested()) return;
            kept = m_commits;
        }
        int rc = sqlite3_wal_checkpoint_v2(m_keeper_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !m_keeper_failed.exchange(true))
            log_warning("store", "cannot sync the settings file " + m_path + " in the background (" + errmsg(m_keeper_db) +
                                     "): its last writes survive a kill, a power loss only once this works again");
        {
            std::lock_guard lock(m_keeper_mutex);
            m_kept = kept;
        }
        m_keeper_done.notify_all();
    }
}

bool SqliteStore::wait_synced(double seconds) {
    if (!m_keeper.joinable()) return true;
    std::unique_lock lock(m_keeper_mutex);
    std::uint64_t wanted = m_commits;
    return m_keeper_done.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return m_kept >= wanted; });
}

void SqliteStore::save_unsaved_now() {
    if (!m_together.empty()) {  // a transaction left open: what it wrote is kept like the rest
        keep_unsaved(m_together);
        m_together.clear();
    }
    if (m_loss_logged || m_unsaved.empty()) return;  // a loss is waited for and told once
    int rc = writable() ? store_all_in_file(m_unsaved, m_close_wait_ms) : SQLITE_READONLY;
    if (rc == SQLITE_OK) {
        m_unsaved.clear();
        m_unsaved_group.clear();
    }
    if (writable() && !is_busy(rc)) {
        // Group by group when the one transaction failed for another reason than the lock, so
        // that what can land does, and what was written together still lands together. One wait
        // in all: once a write fails here, the file will not take the others either.
        std::map<int, Writes> groups;
        for (const auto& [key, value] : m_unsaved) groups[m_unsaved_group[key]][key] = value;
        for (const auto& [group, writes] : groups) {
            if (store_all_in_file(writes, m_close_wait_ms) != SQLITE_OK) break;
            for (const auto& [key, value] : writes) {
                m_unsaved.erase(key);
                m_unsaved_group.erase(key);
            }
        }
    }
    if (m_db && !m_unsaved.empty() && !m_loss_logged) {
        m_loss_logged = true;
        std::string keys;
        for (const std::string& key : unsaved_keys()) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        log_error("store", "these settings of this run were never saved to " + m_path + ": " + keys);
    }
}

// All of `writes` in one transaction: they land together, and the lock is won once (another
// process writing without a pause rarely leaves it free for long) and the WAL is synced once.
int SqliteStore::store_all_in_file(const Writes& writes, int wait_ms) {
    if (writes.size() == 1) {
        int rc = store_in_file(writes.begin()->first, writes.begin()->second, wait_ms);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    if (int rc = exec(m_db, "BEGIN IMMEDIATE", wait_ms); rc != SQLITE_OK) return rc;
    for (const auto& [key, value] : writes) {
        if (int rc = store_in_file(key, value, wait_ms); rc != SQLITE_DONE) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return rc;
        }
    }
    // The write lock is ours, so the commit waits for nobody; a failing sync is a failure.
    if (int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(m_db);
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    return SQLITE_OK;
}

bool SqliteStore::open_file(const std::string& path, const char* vfs) {
    if (!refuse_what_is_no_file(path)) return false;
    move_stray_wal_aside(path);
    OpenResult result = open_database(path, &m_db, vfs, Access::ReadWrite);
    if (result == OpenResult::Damaged) {
        m_moved_aside_to = move_aside(path);
        if (m_moved_aside_to.empty()) {
            log_error("store", "cannot move the unusable settings file " + path + " aside");
            return false;
        }
        log_error("store", "moved the unusable settings file aside to " + m_moved_aside_to + "; starting from defaults");
        result = open_database(path, &m_db, vfs, Access::ReadWrite);
    }
    if (result == OpenResult::Unusable && exists(path)) {
        // A file we cannot write still holds the player's progress: show it, keep this run's
        // changes in memory. Read-only SQLite needs the WAL's shared-memory file, which a folder
        // that takes no new files cannot have; opened immutable it would ignore the WAL and show
        // older values. So a file with a WAL is read from a private copy of the two.
        std::string how = "read-only";
        result = open_database(path, &m_db, vfs, Access::ReadOnly);
        if (result != OpenResult::Ok && exists(path + "-wal")) {
            result = open_private_copy(path, &m_db, &m_private_copy);
            how = "read-only, from a private copy of it and its WAL";
        }
        if (result != OpenResult::Ok) {
            result = open_database(path, &m_db, vfs, Access::Immutable);
            how = "read-only, without a WAL";
        }
        if (result == OpenResult::Ok) {
            m_read_only = true;
            m_trouble = N_("Progress cannot be saved: the settings file cannot be written");
            log_error("store", "opened " + path + " " + how + ": the stored values show, this run's changes stay in memory");
        }
    }
    if (result != OpenResult::Ok) return false;

    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) return true;
        log_error("store", std::string("cannot prepare a statement on ") + path + ": " + errmsg(m_db));
        return false;
    };
    if (!prepare("SELECT type, value FROM settings WHERE key = ?1", &m_select) ||
        (!m_read_only && (!prepare("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", &m_upsert) ||
                          !prepare("DELETE FROM settings WHERE key = ?1", &m_delete)))) {
        close_file();
        return false;
    }
    if (!m_read_only && vfs == nullptr) start_keeper(path);
    return true;
}

void SqliteStore::close_file() {
    for (sqlite3_stmt** stmt : {&m_select, &m_upsert, &m_delete}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    if (!m_private_copy.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_private_copy, ec);
        m_private_copy.clear();
    }
}

// [SECTION] reporting trouble

void SqliteStore::set_trouble_reporter(std::function<void(const std::string& message)> report) {
    m_reporter = std::move(report);
    if (!m_trouble.empty()) report_trouble(m_trouble);
}

void SqliteStore::set_close_wait(double seconds) { m_close_wait_ms = static_cast<int>(seconds * 1000); }

void SqliteStore::set_clock(std::function<double()> seconds) { m_clock = std::move(seconds); }

double SqliteStore::now_seconds() const { return m_clock ? m_clock() : steady_seconds(); }

void SqliteStore::report_trouble(const std::string& message) {
    if (m_trouble.empty()) m_trouble = message;
    if (m_trouble_told || !m_reporter) return;
    m_trouble_told = true;
    m_reporter(m_trouble);
}

void SqliteStore::log_odd_value_once(const std::string& key, const std::string& what) const {
    if (m_odd_logged[key]) return;
    m_odd_logged[key] = true;
    log_error("store", "\"" + printable(key) + "\" in " + m_path + " " + what);
}

// [SECTION] reading values of another type

namespace {

using Stored = std::variant<std::int64_t, double, float, std::string>;

std::string shortest(double d) {
    char buf[64];
    auto [end, error] = std::to_chars(buf, buf + sizeof buf, d);
    return error == std::errc{} ? std::string(buf, end) : std::to_string(d);
}

std::string shortest(float f) {
    char buf[64];
    auto [end, error] = std::to_chars(buf, buf + sizeof buf, f);
    return error == std::errc{} ? std::string(buf, end) : std::to_string(f);
}

std::string describe(const Stored& s) {
    if (auto i = std::get_if<std::int64_t>(&s)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&s)) return shortest(*d);
    if (auto f = std::get_if<float>(&s)) return shortest(*f);
    return "the text \"" + printable(std::get<std::string>(s)) + "\"";
}

// A whole decimal number, integer or real, as the text's only content.
std::optional<Stored> number_in(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    std::int64_t i = 0;
    if (auto [end, error] = std::from_chars(first, last, i); error == std::errc{} && end == last) return Stored(i);
    double d = 0;
    if (auto [end, error] = std::from_chars(first, last, d, std::chars_format::fixed | std::chars_format::scientific);
        error == std::errc{} && end == last)
        return Stored(d);
    return std::nullopt;
}

// Each conversion sets *note when the value it gives is not exactly the one stored.
std::optional<std::int32_t> as_int(const Stored& s, std::string* note) {
    constexpr std::int64_t lo = INT32_MIN, hi = INT32_MAX;
    if (auto i = std::get_if<std::int64_t>(&s)) {
        // Only a hand edit or another program writes a wider number: never read it as a
        // different small one (2^40 + 5 is not 5).
        const std::int64_t v = std::clamp(*i, lo, hi);
        if (v != *i) *note = "holds " + std::to_string(*i) + ", outside the 32-bit range: read as " + std::to_string(v);
        return static_cast<std::int32_t>(v);
    }
    if (auto t = std::get_if<std::string>(&s)) {
        std::optional<Stored> number = number_in(*t);
        if (!number) {
            *note = "holds " + describe(s) + ", which is no number: read as absent";
            return std::nullopt;
        }
        return as_int(*number, note);
    }
    const double d = std::holds_alternative<double>(s) ? std::get<double>(s) : static_cast<double>(std::get<float>(s));
    if (std::isnan(d)) {
        *note = "holds NaN, which is no number: read as absent";
        return std::nullopt;
    }
    const double v = std::clamp(std::round(d), static_cast<double>(lo), static_cast<double>(hi));
    if (v != d) *note = "holds " + describe(s) + ", not a whole 32-bit number: read as " + shortest(v);
    return static_cast<std::int32_t>(v);
}

std::optional<float> as_float(const Stored& s, std::string* note) {
    if (auto f = std::get_if<float>(&s)) return *f;
    if (auto t = std::get_if<std::string>(&s)) {
        std::optional<Stored> number = number_in(*t);
        if (!number) {
            *note = "holds " + describe(s) + ", which is no number: read as absent";
            return std::nullopt;
        }
        return as_float(*number, note);
    }
    const double d = std::holds_alternative<double>(s) ? std::get<double>(s)
                                                       : static_cast<double>(std::get<std::int64_t>(s));
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    constexpr double kMax = std::numeric_limits<float>::max();
    float f = std::isinf(d) ? static_cast<float>(d) : static_cast<float>(std::clamp(d, -kMax, kMax));
    const bool exact = static_cast<double>(f) == d &&
                       !(std::holds_alternative<std::int64_t>(s) &&
                         static_cast<double>(std::get<std::int64_t>(s)) != d);  // a 64-bit integer a double rounds
    if (!exact) *note = "holds " + describe(s) + ", not a 32-bit float: read as " + shortest(f);
    return f;
}

std::string as_string(const Stored& s) {
    if (auto t = std::get_if<std::string>(&s)) return *t;
    if (auto i = std::get_if<std::int64_t>(&s)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&s)) return shortest(*d);
    return shortest(std::get<float>(s));
}

}  // namespace

std::optional<SqliteStore::Stored> SqliteStore::stored(const std::string& key) const {
    auto from_run = [](const std::optional<Value>& v) -> std::optional<Stored> {
        if (!v) return std::nullopt;
        if (auto i = std::get_if<std::int32_t>(&*v)) return Stored(std::int64_t{*i});
        if (auto f = std::get_if<float>(&*v)) return Stored(*f);
        return Stored(std::get<std::string>(*v));
    };
    if (auto it = m_together.find(key); it != m_together.end()) return from_run(it->second);
    if (auto it = m_unsaved.find(key); it != m_unsaved.end()) return from_run(it->second);
    if (!m_db) return std::nullopt;

    sqlite3_reset(m_select);
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = step_with_retry(m_select, kReadWaitMs);
    std::optional<Stored> found;
    if (rc == SQLITE_ROW) {
        const unsigned char* type_text = sqlite3_column_text(m_select, 0);
        std::string type = type_text ? reinterpret_cast<const char*>(type_text) : "";
        const int storage = sqlite3_column_type(m_select, 1);
        std::int64_t number = sqlite3_column_int64(m_select, 1);
        auto text = [&] {
            const unsigned char* t = sqlite3_column_text(m_select, 1);
            int size = sqlite3_column_bytes(m_select, 1);
            return std::string(t ? reinterpret_cast<const char*>(t) : "", t ? size : 0);
        };
        const bool known = type == "int" || type == "float" || type == "string";
        if (!known || storage == SQLITE_NULL) {
            // Read as absent, without a conversion to try.
        } else if (type == "float" && storage == SQLITE_INTEGER) {
            if (number >= 0 && number <= INT64_C(0xffffffff)) found = std::bit_cast<float>(static_cast<std::uint32_t>(number));
        } else if (storage == SQLITE_INTEGER) {
            found = number;
        } else if (storage == SQLITE_FLOAT) {
            found = sqlite3_column_double(m_select, 1);  // a hand edit: SQL's real
        } else {
            found = text();
        }
        if (!found) {
            m_unread[key] = "a damaged value (type \"" + type + "\")";
            log_odd_value_once(key, "holds a damaged value (type \"" + type + "\"): read as absent");
        }
    } else if (rc != SQLITE_DONE) {
        log_error("store", "cannot read \"" + printable(key) + "\": " + errmsg(m_db));
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return found;
}

template <class T>
std::optional<T> SqliteStore::read_as(const std::string& key) const {
    std::optional<Stored> s = stored(key);
    if (!s) return std::nullopt;
    const bool from_file = !m_together.count(key) && !m_unsaved.count(key);
    std::string note;
    std::optional<T> value;
    if constexpr (std::is_same_v<T, std::int32_t>) value = as_int(*s, &note);
    else if constexpr (std::is_same_v<T, float>) value = as_float(*s, &note);
    else value = as_string(*s);
    if constexpr (!std::is_same_v<T, std::string>) {
        std::optional<KeyRule> rule = m_rules ? m_rules(key) : std::nullopt;
        if (value && rule && rule->type != ValueType::String) {
            const double v = static_cast<double>(*value);
            if (std::isnan(v)) {
                note = "holds NaN, which is no number: read as absent";
                value.reset();
            } else if (v < rule->lo || v > rule->hi) {
                const double kept = std::clamp(v, rule->lo, rule->hi);
                if (note.empty()) note = "holds " + describe(*s);
                note += ", outside the range " + shortest(rule->lo) + " to " + shortest(rule->hi) + ": read as " +
                        shortest(kept);
                value = static_cast<T>(kept);
            }
        }
    }
    if (!note.empty() && from_file) log_odd_value_once(key, note);
    if (!value && from_file) m_unread[key] = describe(*s) + " where a number belongs";
    return value;
}

void SqliteStore::set_aside(const std::string& key, const std::string& why) {
    const std::string side = set_aside_path();
    sqlite3* db = nullptr;
    bool copied = false;
    if (!not_a_file(side).empty()) {
        // Not opened at all: copied nowhere.
    } else if (sqlite3_open_v2(side.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kReadWaitMs);
        sqlite3_stmt* insert = nullptr;
        if (exec(db, "CREATE TABLE IF NOT EXISTS rows (key, type, value, reason TEXT, set_aside_at TEXT)",
                 kReadWaitMs) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "INSERT INTO rows VALUES (?1, ?2, ?3, ?4, ?5)", -1, &insert, nullptr) == SQLITE_OK) {
            sqlite3_reset(m_select);
            sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (step_with_retry(m_select, kReadWaitMs) == SQLITE_ROW) {
                const std::string at = timestamp_now();
                sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_value(insert, 2, sqlite3_column_value(m_select, 0));
                sqlite3_bind_value(insert, 3, sqlite3_column_value(m_select, 1));
                sqlite3_bind_text(insert, 4, why.data(), static_cast<int>(why.size()), SQLITE_STATIC);
                sqlite3_bind_text(insert, 5, at.data(), static_cast<int>(at.size()), SQLITE_STATIC);
                copied = step_with_retry(insert, kReadWaitMs) == SQLITE_DONE;
            }
            sqlite3_reset(m_select);
            sqlite3_clear_bindings(m_select);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
    if (copied)
        log_error("store", "\"" + printable(key) + "\" in " + m_path + " held " + why + "; it is kept in " + side +
                               " and written anew");
    else
        log_error("store", "\"" + printable(key) + "\" in " + m_path + " held " + why + " and could not be copied to " +
                               side + "; it is written anew");
}

// [SECTION] reads and writes

int SqliteStore::store_in_file(const std::string& key, const std::optional<Value>& value, int wait_ms) {
    sqlite3_stmt* stmt = value ? m_upsert : m_delete;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!value) {
    } else if (auto i = std::get_if<std::int32_t>(&*value)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
    } else if (auto f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    int rc = step_with_retry(stmt, wait_ms);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

void SqliteStore::note_failure(const std::string& key, int rc) {
    double now = now_seconds();
    if (is_busy(rc)) {
        if (m_busy_since < 0) {
            m_busy_since = now;
            log_warning("store", "settings file " + m_path + " is busy (another program holds its lock): \"" + key +
                                     "\" is kept and saved later");
        }
        if (now - m_busy_since >= kReportBusyAfter) report_trouble(N_("Progress cannot be saved right now"));
        return;
    }
    log_error("store", "cannot save \"" + key + "\" (kept, saved later if it can be): " + errmsg(m_db));
    report_trouble(N_("Progress cannot be saved right now"));
}

void SqliteStore::write(const std::string& key, const std::optional<Value>& value) {
    if (m_together_depth > 0) {
        m_together[key] = value;
        return;
    }
    write_together({{key, value}});
}

void SqliteStore::begin_together() { ++m_together_depth; }

void SqliteStore::end_together() {
    if (m_together_depth == 0 || --m_together_depth > 0 || m_together.empty()) return;
    Writes writes;
    writes.swap(m_together);
    write_together(std::move(writes));
}

void SqliteStore::keep_unsaved(const Writes& writes) {
    const int group = m_next_group++;
    std::vector<int> joined;
    for (const auto& [key, value] : writes)
        if (auto it = m_unsaved_group.find(key); it != m_unsaved_group.end()) joined.push_back(it->second);
    for (auto& [key, g] : m_unsaved_group)
        if (std::find(joined.begin(), joined.end(), g) != joined.end()) g = group;
    for (const auto& [key, value] : writes) {
        m_unsaved[key] = value;
        m_unsaved_group[key] = group;
    }
}

void SqliteStore::write_together(Writes writes) {
    if (!writable()) {
        keep_unsaved(writes);
        return;
    }
    for (const auto& [key, value] : writes) {
        auto unread = m_unread.find(key);
        if (unread == m_unread.end()) continue;
        set_aside(key, unread->second);
        m_unread.erase(unread);
    }
    if (m_unsaved.empty()) {
        int rc = store_all_in_file(writes, kWriteWaitMs);
        if (rc == SQLITE_OK) return;
        keep_unsaved(writes);
        note_failure(writes.begin()->first, rc);
        return;
    }
    // Older writes are still unsaved: these go with them, or an older write of the same group as
    // one of these could land after it, or not at all.
    keep_unsaved(writes);
    int rc = store_all_in_file(m_unsaved, kWriteWaitMs);
    if (rc == SQLITE_OK) {
        m_unsaved.clear();
        m_unsaved_group.clear();
        m_busy_since = -1;
        log_info("store", "the settings kept in memory are saved now");
    } else {
        note_failure(writes.begin()->first, rc);
    }
}

std::vector<std::string> SqliteStore::unsaved_keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_unsaved) keys.push_back(key);
    return keys;
}

void SqliteStore::retry_unsaved() {
    if (!writable() || m_unsaved.empty()) return;
    double now = now_seconds();
    if (now < m_next_retry) return;
    m_next_retry = now + kRetryInterval;
    if (int rc = store_all_in_file(m_unsaved, kWriteWaitMs); rc != SQLITE_OK) {
        note_failure(m_unsaved.begin()->first, rc);
        return;
    }
    m_unsaved.clear();
    m_unsaved_group.clear();
    m_busy_since = -1;
    log_info("store", "the settings kept in memory are saved now");
}

bool SqliteStore::has(const std::string& key) const {
    std::optional<KeyRule> rule = m_rules ? m_rules(key) : std::nullopt;
    if (!rule || rule->type == ValueType::String) return stored(key).has_value();
    if (rule->type == ValueType::Int) return read_as<std::int32_t>(key).has_value();
    return read_as<float>(key).has_value();
}

std::int32_t SqliteStore::get_int(const std::string& key) const { return read_as<std::int32_t>(key).value_or(0); }
float SqliteStore::get_float(const std::string& key) const { return read_as<float>(key).value_or(0.0f); }
std::string SqliteStore::get_string(const std::string& key) const { return read_as<std::string>(key).value_or(""); }

void SqliteStore::set_int(const std::string& key, std::int32_t value) { write(key, value); }
void SqliteStore::set_float(const std::string& key, float value) { write(key, value); }
void SqliteStore::set_string(const std::string& key, const std::string& value) { write(key, value); }
void SqliteStore::remove(const std::string& key) { write(key, std::nullopt); }

}  // namespace engine
