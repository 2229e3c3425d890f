#pragma once
// The settings store on disk: one SQLite table of typed keys.
//
// Contract (see SettingsStore): absent keys read 0 / 0.0f / ""; a key read with another type than
// it was last written with reads as absent; every write is committed before the call returns, so a
// crash or a kill right after it loses nothing. Used from the main thread only; other processes may
// open the same file at the same time (they wait for each other's locks).
//
// open() never fails: a file that is not a database, fails its integrity check, or holds some
// other program's tables is moved aside next to itself ("<name>.damaged-YYYYMMDD-HHMMSS"), never
// deleted, and the store starts empty. When no file can be used at all, the store keeps its values
// in memory for this run. Both cases are logged at error level under "store".

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/store/settings_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public SettingsStore {
public:
    static std::unique_ptr<SqliteStore> open(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool has(const std::string& key) const override;
    std::int32_t get_int(const std::string& key) const override;
    float get_float(const std::string& key) const override;
    std::string get_string(const std::string& key) const override;
    void set_int(const std::string& key, std::int32_t value) override;
    void set_float(const std::string& key, float value) override;
    void set_string(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;

    const std::string& path() const { return m_path; }
    // False when no file could be used and values live in memory for this run only.
    bool persistent() const { return m_db != nullptr; }
    // Where a damaged or foreign file was moved at open; empty when none was.
    const std::string& moved_aside_to() const { return m_moved_aside_to; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    SqliteStore() = default;

    bool open_file(const std::string& path);
    void close_file();
    bool read(const std::string& key, Value* out) const;
    void write(const std::string& key, const Value& value);

    std::string m_path;
    std::string m_moved_aside_to;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    // Writes that did not reach the file (every write, without a file), so that later reads in
    // this run still see them; nullopt is a delete that did not reach it.
    std::map<std::string, std::optional<Value>> m_unsaved;
};

}  // namespace engine
