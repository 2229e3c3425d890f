#pragma once
// The settings store on disk: one SQLite table of typed keys.
//
// Contract (see SettingsStore): absent keys read 0 / 0.0f / ""; every write is committed before the
// call returns, so a crash or a kill right after it loses nothing.
//
// Reading a value stored with another type (a hand edit, another program) converts it: exactly
// and silently when it converts exactly (the float 4150.0 or the text "4150" as the integer 4150,
// 7 as the text "7"), else to the nearest value with one log line for the key; a text that is no
// number, or NaN, reads as absent. The key rules (set_key_rules) say which type the game reads each
// key with, so that has() answers for that type, and the range it uses: a number outside it reads
// as its nearest end, NaN as absent, each with one log line. A stored row that reads as absent is
// never written over unseen: it is first copied to the side file "<name>.set-aside". Used from the main thread only; other processes may
// open the same file at the same time (they wait for each other's locks).
//
// open() never fails: a file that is not a database, fails its integrity check, or holds some
// other program's tables is moved aside next to itself ("<name>.damaged-YYYYMMDD-HHMMSS"), never
// deleted, and the store starts empty. A file that can be read but not written (a read-only
// folder, a full disk) is opened read-only: its values show, and this run's writes are kept in
// memory. When no file can be used at all, the store keeps its values in memory for this run. All
// of these are logged at error level under "store", and told once to the trouble reporter.
//
// Waiting: another process holding the file's lock is waited for a few milliseconds at most, so a
// frame never stalls on it. A write that could not be made (busy, full disk, I/O error) is kept in
// memory, so reads in this run see it, and tried again by retry_unsaved() and by later writes;
// closing the store tries once more and logs every value that never reached the file.
//
// Writes made together (SettingsTransaction) are one SQLite transaction. Once any write is kept
// unsaved, every later attempt saves all that is unsaved in one transaction, so writes that belong
// together never land apart, whatever fails or is killed in between.
//
// Syncs: a write is in the file's WAL when its call returns (it survives a kill); a keeper thread
// syncs it to the disk (so it survives a power loss too) a moment later, off the frame.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/store/settings_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public SettingsStore {
public:
    // `vfs` names an SQLite VFS to use instead of the default one (tests inject faults with it).
    static std::unique_ptr<SqliteStore> open(const std::string& path, const char* vfs = nullptr);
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
    void begin_together() override;
    void end_together() override;

    void set_key_rules(KeyRules rules) { m_rules = std::move(rules); }
    // Where rows that could not be read are copied before they are written over or dropped.
    std::string set_aside_path() const { return m_path + ".set-aside"; }

    const std::string& path() const { return m_path; }
    // False when no file could be used and values live in memory for this run only.
    bool persistent() const { return m_db != nullptr; }
    // False when writes cannot reach the file in this run (no file, or one opened read-only).
    bool writable() const { return m_db != nullptr && !m_read_only; }
    // Where a damaged or foreign file was moved at open; empty when none was.
    const std::string& moved_aside_to() const { return m_moved_aside_to; }

    // The keys whose last write (or delete) has not reached the file yet.
    std::vector<std::string> unsaved_keys() const;
    // Tries the unsaved writes again, at most every kRetryInterval seconds; a pass stops at the
    // first one that still fails. Meant to be called once a frame.
    void retry_unsaved();
    static constexpr double kRetryInterval = 0.5;
    // The last try before the game closes: waits up to five seconds for a lock, then logs every value
    // that never reached the file. The destructor does the same.
    void save_unsaved_now();
    // How long that last try waits for a lock (kCloseWaitMs unless a test gives less).
    void set_close_wait(double seconds);
    static constexpr int kCloseWaitMs = 5000;

    // Told once, in words for the player, when progress cannot be saved (at open, or once writes
    // fail for another reason than a busy lock, or stay busy for kReportBusyAfter seconds). A
    // trouble found before the reporter is set is told as soon as it is.
    void set_trouble_reporter(std::function<void(const std::string& message)> report);
    static constexpr double kReportBusyAfter = 5.0;
    // The clock, in seconds, that the retry pacing and kReportBusyAfter are measured by (the
    // machine's steady clock unless a test gives its own).
    void set_clock(std::function<double()> seconds);
    // Waits, at most `seconds`, until every write made so far is synced to the disk. True when it is
    // (at once without a keeper: each commit then syncs).
    bool wait_synced(double seconds);

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    // A value as the file holds it: a hand edit can leave a wider integer or a real.
    using Stored = std::variant<std::int64_t, double, float, std::string>;
    // Writes keyed by the key; nullopt is a delete.
    using Writes = std::map<std::string, std::optional<Value>>;
    SqliteStore() = default;

    bool open_file(const std::string& path, const char* vfs);

    void close_file();
    // The key's value, from this run's writes or the file; nothing when absent or unreadable.
    std::optional<Stored> stored(const std::string& key) const;
    // The value as type T, converted, held within the key's range; nothing when it reads as absent.
    template <class T>
    std::optional<T> read_as(const std::string& key) const;
    // Copies the file's row of `key` to the side file, with the reason.
    void set_aside(const std::string& key, const std::string& why);
    void write(const std::string& key, const std::optional<Value>& value);
    // Saves `writes` in one transaction, or keeps them unsaved, together with all that is unsaved.
    void write_together(Writes writes);
    // Keeps `writes` unsaved, as one group with every unsaved group that shares a key with them.
    void keep_unsaved(const Writes& writes);
    // One attempt to put a value (nullopt: a delete) into the file; the SQLite result code.
    int store_in_file(const std::string& key, const std::optional<Value>& value, int wait_ms);
    // One attempt to put all of `writes` into the file in one transaction; SQLITE_OK or the
    // first failure (then nothing of them is in the file).
    int store_all_in_file(const Writes& writes, int wait_ms);
    void note_failure(const std::string& key, int rc);
    void report_trouble(const std::string& message);
    double now_seconds() const;
    void log_odd_value_once(const std::string& key, const std::string& what) const;
    // The keeper: a thread with a connection of its own that checkpoints after commits.
    void start_keeper(const std::string& path);
    void stop_keeper();
    void keep(std::stop_token stop);
    void wake_keeper();
    static int wal_committed(void* self, sqlite3* db, const char* name, int pages);

    std::string m_path;
    std::string m_moved_aside_to;
    sqlite3* m_db = nullptr;
    bool m_read_only = false;
    std::string m_private_copy;  // the folder of a private copy the file is read from, if any
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    // Writes that did not reach the file (every write, without a writable file), so that later
    // reads in this run still see them; nullopt is a delete that did not reach it. Each key's
    // group: the keys of a group were written together and are only ever saved together.
    Writes m_unsaved;
    std::map<std::string, int> m_unsaved_group;
    int m_next_group = 0;
    // The writes of the transaction under way (SettingsTransaction), and how deep it is nested.
    Writes m_together;
    int m_together_depth = 0;
    double m_next_retry = 0;          // steady seconds
    double m_busy_since = -1;         // steady seconds of the first busy failure still unsaved
    std::function<void(const std::string&)> m_reporter;
    std::function<double()> m_clock;
    int m_close_wait_ms = kCloseWaitMs;
    std::string m_trouble;            // told to the reporter once
    bool m_trouble_told = false;
    bool m_loss_logged = false;
    mutable std::map<std::string, bool> m_odd_logged;  // keys whose odd stored value was logged
    KeyRules m_rules;
    // Keys whose row in the file read as absent: set aside before a write replaces them.
    mutable std::map<std::string, std::string> m_unread;
    sqlite3* m_keeper_db = nullptr;
    std::mutex m_keeper_mutex;
    std::condition_variable_any m_keeper_wake;
    std::condition_variable_any m_keeper_done;
    std::uint64_t m_commits = 0, m_kept = 0;  // commits made, and synced (under m_keeper_mutex)
    std::atomic<bool> m_keeper_failed{false};
    std::jthread m_keeper;  // last: stopped before the rest goes
};

}  // namespace engine
