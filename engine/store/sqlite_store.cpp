#include "engine/store/sqlite_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"

// [SECTION] the file's layout
// [SECTION] opening: checks, moving a damaged file aside, the memory fallback
// [SECTION] reads and writes

namespace engine {

// [SECTION] the file's layout
//
// One table, one row per key. `type` says how `value` was written: "int" holds the integer,
// "float" holds the float's 32 bits as an integer (SQLite's REAL would lose NaN payloads and turn
// NaN into NULL), "string" holds the bytes as TEXT. `value` has no declared type, so SQLite keeps
// each value in the storage class it was bound with.
//
// Durability: the file runs in WAL mode with synchronous=FULL. Every write is its own transaction,
// and FULL syncs the WAL to the disk before the commit returns, so a write survives a kill of the
// process and also a power loss or an OS crash right after it. NORMAL would survive a kill but may
// drop the last writes on power loss, and the game never flushes on its own (a coin claim must
// stay claimed). One WAL sync per write is well within the budget (see bench/store_bench.cpp); the
// main file is synced only at checkpoints.

namespace {

constexpr const char* kTable = "settings";
constexpr int kApplicationId = 0x4C55444F;  // "LUDO" in the file header: marks the file as ours
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000;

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

// Steps a statement, trying again while another process holds the lock. The busy timeout already
// waits for ordinary locks; some cases (a WAL being recovered, a stale read snapshot) report busy
// at once, and those are retried here with a short sleep, within the same overall time limit.
int step_with_retry(sqlite3_stmt* stmt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (int attempt = 0;; ++attempt) {
        int rc = sqlite3_step(stmt);
        if (!is_busy(rc) || std::chrono::steady_clock::now() >= deadline) return rc;
        sqlite3_reset(stmt);
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 10 ? 2 : 20));
    }
}

// Runs SQL that returns no rows we need; the result code of the first failure, or SQLITE_OK.
int exec(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    do {
        rc = step_with_retry(stmt);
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

// Checks an opened file and gives it our layout when it has none yet.
OpenResult check_and_prepare(sqlite3* db, const std::string& path) {
    int rc = SQLITE_OK;
    std::vector<std::string> check = query_column(db, "PRAGMA integrity_check", &rc);
    if (is_damage(rc) || (rc == SQLITE_OK && (check.empty() || check.front() != "ok"))) {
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
    if (rc != SQLITE_OK) {
        log_error("store", "cannot read settings file " + path + ": " + errmsg(db));
        return is_damage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    bool ours_or_blank = app_id.empty() || app_id.front() == "0" || app_id.front() == std::to_string(kApplicationId);
    if (!ours_or_blank || (!tables.empty() && tables != std::vector<std::string>{kTable})) {
        log_error("store", "settings file " + path + " belongs to something else (application id " +
                               (app_id.empty() ? "?" : app_id.front()) + ", " + std::to_string(tables.size()) +
                               " tables)");
        return OpenResult::Damaged;
    }
    if (tables.empty()) {
        // A new file (or one another process is creating right now: IF NOT EXISTS and the lock of
        // the immediate transaction make both of us agree).
        std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema + "; PRAGMA application_id = " +
                             std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                             std::to_string(kSchemaVersion) + "; COMMIT;";
        char* error = nullptr;
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            log_error("store", "cannot create the settings table in " + path + ": " + (error ? error : errmsg(db)));
            sqlite3_free(error);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return OpenResult::Unusable;
        }
    }
    std::vector<std::string> columns = table_columns(db, &rc);
    if (rc != SQLITE_OK) {
        log_error("store", "cannot read settings file " + path + ": " + errmsg(db));
        return OpenResult::Unusable;
    }
    if (columns != expected_columns()) {
        log_error("store", "settings file " + path + " has a settings table of another layout");
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

OpenResult open_database(const std::string& path, sqlite3** out) {
    *out = nullptr;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        log_error("store", "cannot open settings file " + path + ": " + errmsg(db));
        sqlite3_close(db);
        return OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    OpenResult result = check_and_prepare(db, path);
    if (result == OpenResult::Ok) {
        int jrc = SQLITE_OK;
        std::vector<std::string> mode = query_column(db, "PRAGMA journal_mode = WAL", &jrc);
        if (jrc != SQLITE_OK || mode.empty() || mode.front() != "wal")
            log_warning("store", "settings file " + path + " stays in journal mode " +
                                     (mode.empty() ? errmsg(db) : mode.front()));
        if (exec(db, "PRAGMA synchronous = FULL") != SQLITE_OK) {
            log_error("store", "cannot set synchronous writes on " + path + ": " + errmsg(db));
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

}  // namespace

// [SECTION] opening: checks, moving a damaged file aside, the memory fallback

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->m_path = path;
    if (!store->open_file(path))
        log_error("store", "keeping settings in memory for this run; nothing will be saved to " + path);
    return store;
}

SqliteStore::~SqliteStore() { close_file(); }

bool SqliteStore::open_file(const std::string& path) {
    OpenResult result = open_database(path, &m_db);
    if (result == OpenResult::Damaged) {
        m_moved_aside_to = move_aside(path);
        if (m_moved_aside_to.empty()) {
            log_error("store", "cannot move the unusable settings file " + path + " aside");
            return false;
        }
        log_error("store", "moved the unusable settings file aside to " + m_moved_aside_to + "; starting from defaults");
        result = open_database(path, &m_db);
    }
    if (result != OpenResult::Ok) return false;

    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) return true;
        log_error("store", std::string("cannot prepare a statement on ") + path + ": " + errmsg(m_db));
        return false;
    };
    if (!prepare("SELECT type, value FROM settings WHERE key = ?1", &m_select) ||
        !prepare("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", &m_upsert) ||
        !prepare("DELETE FROM settings WHERE key = ?1", &m_delete)) {
        close_file();
        return false;
    }
    return true;
}

void SqliteStore::close_file() {
    for (sqlite3_stmt** stmt : {&m_select, &m_upsert, &m_delete}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

// [SECTION] reads and writes

bool SqliteStore::read(const std::string& key, Value* out) const {
    if (auto it = m_unsaved.find(key); it != m_unsaved.end()) {
        if (!it->second) return false;
        *out = *it->second;
        return true;
    }
    if (!m_db) return false;

    sqlite3_reset(m_select);
    sqlite3_bind_text(m_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = step_with_retry(m_select);
    bool found = false;
    if (rc == SQLITE_ROW) {
        const unsigned char* type_text = sqlite3_column_text(m_select, 0);
        std::string type = type_text ? reinterpret_cast<const char*>(type_text) : "";
        if (type == "int") {
            *out = static_cast<std::int32_t>(sqlite3_column_int64(m_select, 1));
            found = true;
        } else if (type == "float") {
            auto bits = static_cast<std::uint32_t>(sqlite3_column_int64(m_select, 1));
            *out = std::bit_cast<float>(bits);
            found = true;
        } else if (type == "string") {
            const unsigned char* text = sqlite3_column_text(m_select, 1);
            int size = sqlite3_column_bytes(m_select, 1);
            *out = std::string(text ? reinterpret_cast<const char*>(text) : "", text ? size : 0);
            found = true;
        }
    } else if (rc != SQLITE_DONE) {
        log_error("store", "cannot read \"" + key + "\": " + errmsg(m_db));
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return found;
}

void SqliteStore::write(const std::string& key, const Value& value) {
    if (!m_db) {
        m_unsaved[key] = value;
        return;
    }
    sqlite3_reset(m_upsert);
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_text(m_upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_upsert, 3, *i);
    } else if (auto f = std::get_if<float>(&value)) {
        sqlite3_bind_text(m_upsert, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_upsert, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(m_upsert, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int rc = step_with_retry(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    if (rc == SQLITE_DONE) {
        m_unsaved.erase(key);
    } else {
        log_error("store", "cannot save \"" + key + "\" (kept for this run only): " + errmsg(m_db));
        m_unsaved[key] = value;
    }
}

bool SqliteStore::has(const std::string& key) const {
    Value ignored;
    return read(key, &ignored);
}

std::int32_t SqliteStore::get_int(const std::string& key) const {
    Value v;
    if (!read(key, &v)) return 0;
    auto p = std::get_if<std::int32_t>(&v);
    return p ? *p : 0;
}

float SqliteStore::get_float(const std::string& key) const {
    Value v;
    if (!read(key, &v)) return 0.0f;
    auto p = std::get_if<float>(&v);
    return p ? *p : 0.0f;
}

std::string SqliteStore::get_string(const std::string& key) const {
    Value v;
    if (!read(key, &v)) return "";
    auto p = std::get_if<std::string>(&v);
    return p ? *p : "";
}

void SqliteStore::set_int(const std::string& key, std::int32_t value) { write(key, value); }
void SqliteStore::set_float(const std::string& key, float value) { write(key, value); }
void SqliteStore::set_string(const std::string& key, const std::string& value) { write(key, value); }

void SqliteStore::remove(const std::string& key) {
    if (!m_db) {
        m_unsaved.erase(key);
        return;
    }
    sqlite3_reset(m_delete);
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = step_with_retry(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    if (rc == SQLITE_DONE) {
        m_unsaved.erase(key);
    } else {
        log_error("store", "cannot delete \"" + key + "\" (gone for this run only): " + errmsg(m_db));
        m_unsaved[key] = std::nullopt;
    }
}

}  // namespace engine
