// The settings file: typed values across processes, durability against a kill, damaged and
// foreign files moved aside, two processes on one file, and the read rules for absent keys and
// other types.

#include "engine/store/sqlite_store.hpp"

#include <gtest/gtest.h>

#include "support/faulty_vfs.hpp"
#include "support/temp_dir.hpp"
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace {

namespace fs = std::filesystem;
using engine::SqliteStore;

struct TempDir : testing_support::TempDir {
    TempDir() : testing_support::TempDir("ludo-store") {}
};

// Keeps test output quiet and starts each test with an empty log history.
struct QuietLog {
    QuietLog() {
        engine::Log::instance().set_echo_stderr(false);
        engine::Log::instance().clear_history();
    }
    ~QuietLog() {
        engine::Log::instance().set_echo_stderr(true);
        engine::Log::instance().clear_history();
    }
    static bool has_store_error() { return engine::Log::instance().contains("error store: "); }
};

// Runs `body` in a forked child and returns its pid; the child exits 0 unless the body throws.
pid_t spawn(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    return pid;
}

int wait_exit_code(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another process that holds a file's write lock from construction until release().
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        if (pipe(m_locked) != 0 || pipe(m_release) != 0) return;
        m_pid = spawn([&] {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(7);
            char c = 1;
            if (write(m_locked[1], &c, 1) != 1) _exit(8);
            if (read(m_release[0], &c, 1) != 1) _exit(9);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        char c = 0;
        m_holding = read(m_locked[0], &c, 1) == 1;
    }
    ~LockHolder() {
        if (m_pid > 0) release();
        for (int fd : {m_locked[0], m_locked[1], m_release[0], m_release[1]})
            if (fd >= 0) close(fd);
    }
    bool holding() const { return m_holding; }
    // Frees the lock; the holder's exit code (0 when it held and freed it).
    int release() {
        char c = 1;
        if (write(m_release[1], &c, 1) != 1) return -1;
        int code = wait_exit_code(m_pid);
        m_pid = -1;
        return code;
    }

private:
    int m_locked[2] = {-1, -1}, m_release[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_holding = false;
};

// A settings file holding Coins 700, whose write lock another process holds, and the game's store
// opened on it, with what the store tells the player.
struct LockedSettings {
    static std::string seeded(const std::string& path) {
        SqliteStore::open(path)->set_int("Coins", 700);
        return path;
    }

    QuietLog quiet;
    TempDir dir;
    std::string path = seeded(dir.file("settings.db"));
    LockHolder holder{path};
    std::vector<std::string> told;  // before the store, which may still tell as it closes
    std::unique_ptr<SqliteStore> store = SqliteStore::open(path);

    LockedSettings() {
        store->set_trouble_reporter([this](const std::string& m) { told.push_back(m); });
    }
};

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs raw SQL on a file, for building foreign files and checking the file's health.
std::string sql_first_value(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_busy_timeout(db, 5000);
    std::string result;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int n, char** values, char**) {
            auto* s = static_cast<std::string*>(out);
            if (s->empty() && n > 0 && values[0]) *s = values[0];
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

std::string long_utf8() {
    std::string s;
    for (int i = 0; i < 4000; ++i) s += "Ğüşİöç Жук 日本語 🎲 ";
    return s;
}

// Values chosen where an encoding slips: sign of zero, denormals, NaN payloads, the ends of the
// int range, empty and long strings, bytes that look like SQL or binary.
const std::vector<std::pair<std::string, std::int32_t>> kInts = {
    {"int/zero", 0}, {"int/one", 1}, {"int/minus", -1}, {"int/min", INT32_MIN}, {"int/max", INT32_MAX},
    {"Coins", 1000},
};
const std::vector<std::pair<std::string, float>> kFloats = {
    {"float/zero", 0.0f},
    {"float/negzero", -0.0f},
    {"float/tenth", 0.1f},
    {"float/min", FLT_MIN},
    {"float/max", FLT_MAX},
    {"float/lowest", std::numeric_limits<float>::lowest()},
    {"float/denorm", std::numeric_limits<float>::denorm_min()},
    {"float/denorm_big", std::bit_cast<float>(0x007fffffu)},
    {"float/inf", std::numeric_limits<float>::infinity()},
    {"float/neginf", -std::numeric_limits<float>::infinity()},
    {"float/nan_payload", std::bit_cast<float>(0x7fc12345u)},
    {"SoundSavedValue", 0.73f},
};
const std::vector<std::pair<std::string, std::string>> kStrings = {
    {"string/empty", ""},
    {"string/name", "Player4821"},
    {"string/utf8_long", long_utf8()},
    {"string/binary", std::string("\x01\x02\x7f\x80\xfe\xff\xc3\x28\xed\xa0\x80 \x1b[0m")},
    {"string/sql", "'); DROP TABLE settings; --"},
    {"string/quotes", "\"double\" 'single' ?1 :name @x $y"},
    {"string/newlines", "line one\nline two\r\n\ttab"},
    {"weird key ' \" ?1 ; --", "value under an odd key"},
    {"DatabaseforDice", "000"},
};

TEST(SqliteStore, ValuesWrittenInAnotherProcessReadBackBitForBit) {
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");

    pid_t writer = spawn([&] {
        auto store = SqliteStore::open(path);
        for (auto& [k, v] : kInts) store->set_int(k, v);
        for (auto& [k, v] : kFloats) store->set_float(k, v);
        for (auto& [k, v] : kStrings) store->set_string(k, v);
    });
    ASSERT_EQ(wait_exit_code(writer), 0);

    auto store = SqliteStore::open(path);
    ASSERT_TRUE(store->persistent());
    for (auto& [k, v] : kInts) EXPECT_EQ(store->get_int(k), v) << k;
    for (auto& [k, v] : kFloats) EXPECT_EQ(bits(store->get_float(k)), bits(v)) << k;
    for (auto& [k, v] : kStrings) EXPECT_EQ(store->get_string(k), v) << k;
    EXPECT_TRUE(store->has("string/empty"));
    EXPECT_FALSE(QuietLog::has_store_error());
}

TEST(SqliteStore, AbsentKeysReadAsDefaultsAndOtherTypesConvert) {
    QuietLog quiet;
    TempDir dir;
    auto store = SqliteStore::open(dir.file("settings.db"));

    EXPECT_FALSE(store->has("Coins"));
    EXPECT_EQ(store->get_int("Coins"), 0);
    EXPECT_EQ(bits(store->get_float("Coins")), bits(0.0f));
    EXPECT_EQ(store->get_string("Coins"), "");

    // Each row: a key written with one type, then read with all three.
    struct Case {
        const char* written_as;
        std::function<void(SqliteStore&)> write;
        std::int32_t as_int;
        float as_float;
        std::string as_string;
        bool logged;  // a read gave another value than the one stored
    };
    const std::vector<Case> cases = {
        {"int", [](SqliteStore& s) { s.set_int("k", 7); }, 7, 7.0f, "7", false},
        {"whole float", [](SqliteStore& s) { s.set_float("k", 4150.0f); }, 4150, 4150.0f, "4150", false},
        {"float", [](SqliteStore& s) { s.set_float("k", 7.5f); }, 8, 7.5f, "7.5", true},
        {"numeric string", [](SqliteStore& s) { s.set_string("k", "-3"); }, -3, -3.0f, "-3", false},
        {"real string", [](SqliteStore& s) { s.set_string("k", "0.25"); }, 0, 0.25f, "0.25", true},
        {"int beyond a float", [](SqliteStore& s) { s.set_int("k", 16777217); }, 16777217, 16777216.0f, "16777217", true},
        {"text", [](SqliteStore& s) { s.set_string("k", "seven"); }, 0, 0.0f, "seven", true},
        // Writing the key again with another type replaces the old type.
        {"int again", [](SqliteStore& s) { s.set_int("k", -3); }, -3, -3.0f, "-3", false},
    };
    for (const auto& c : cases) {
        c.write(*store);
        store.reset();  // a new run reads what the file holds, and logs it afresh
        engine::Log::instance().clear_history();
        store = SqliteStore::open(dir.file("settings.db"));
        EXPECT_TRUE(store->has("k")) << c.written_as;
        EXPECT_EQ(store->get_int("k"), c.as_int) << c.written_as;
        EXPECT_EQ(bits(store->get_float("k")), bits(c.as_float)) << c.written_as;
        EXPECT_EQ(store->get_string("k"), c.as_string) << c.written_as;
        EXPECT_EQ(QuietLog::has_store_error(), c.logged) << c.written_as;
    }

    // Keys are case-sensitive.
    store->set_int("Levels", 4);
    EXPECT_FALSE(store->has("levels"));

    // A delete reaches the file; deleting an absent key is harmless.
    store->remove("k");
    store->remove("never-written");
    EXPECT_FALSE(store->has("k"));
    EXPECT_EQ(store->get_int("k"), 0);
    store.reset();
    auto reopened = SqliteStore::open(dir.file("settings.db"));
    EXPECT_FALSE(reopened->has("k"));
    EXPECT_EQ(reopened->get_int("Levels"), 4);
}

TEST(SqliteStore, AWriteSurvivesAKillRightAfterItReturns) {
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);

    // The child writes an ever larger balance and reports each value once set_int has returned.
    pid_t child = spawn([&] {
        close(pipe_fds[0]);
        auto store = SqliteStore::open(path);
        for (std::int32_t coins = 1;; ++coins) {
            store->set_int("Coins", coins);
            store->set_string("Day", "Monday" + std::to_string(coins));
            if (write(pipe_fds[1], &coins, sizeof coins) != sizeof coins) _exit(4);
        }
    });
    close(pipe_fds[1]);
    std::int32_t last_reported = 0;
    for (int reports = 0; reports < 25; ++reports)
        ASSERT_EQ(read(pipe_fds[0], &last_reported, sizeof last_reported), (ssize_t)sizeof last_reported);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipe_fds[0]);

    auto store = SqliteStore::open(path);
    EXPECT_TRUE(store->moved_aside_to().empty());
    std::int32_t coins = store->get_int("Coins");
    EXPECT_GE(coins, last_reported);
    // The kill may fall between the two writes of one round, never inside one.
    std::string day = store->get_string("Day");
    EXPECT_TRUE(day == "Monday" + std::to_string(coins) || day == "Monday" + std::to_string(coins - 1)) << day;
    EXPECT_EQ(sql_first_value(path, "PRAGMA integrity_check"), "ok");
}

TEST(SqliteStore, TheKeeperCarriesEveryWriteIntoTheFileItselfSoonAfter) {
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");
    // What the main file holds, its WAL left aside (as after a power loss that kept only what
    // was synced into the file).
    auto in_file = [&](const char* key) {
        sqlite3* db = nullptr;
        std::string uri = "file:" + path + "?immutable=1", value;
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    };
    auto store = SqliteStore::open(path);
    for (std::int32_t coins : {5, 6, 7}) {
        SCOPED_TRACE(coins);
        store->set_int("Coins", coins);
        store->set_string("Day", "Monday" + std::to_string(coins));
        ASSERT_TRUE(store->wait_synced(10));
        EXPECT_EQ(in_file("Coins"), std::to_string(coins));
        EXPECT_EQ(in_file("Day"), "Monday" + std::to_string(coins));
    }
    EXPECT_FALSE(QuietLog::has_store_error());
}

std::string foreign_database(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return read_bytes(path);
}

// A store file with real rows whose pages are then overwritten in the middle.
std::string store_with_damaged_pages(const std::string& path) {
    {
        auto store = SqliteStore::open(path);
        for (int i = 0; i < 400; ++i) store->set_string("key" + std::to_string(i), std::string(200, 'x'));
    }
    std::string bytes = read_bytes(path);
    for (std::size_t i = 4096 + 100; i < bytes.size() && i < 4096 * 6; i += 7) bytes[i] = static_cast<char>(i * 31);
    write_bytes(path, bytes);
    return bytes;
}

TEST(SqliteStore, ADamagedOrForeignFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> make;  // writes the file, returns its bytes
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const std::string& p) {
             std::string bytes;
             for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 131) ^ 0x5a));
             write_bytes(p, bytes);
             return bytes;
         }},
        {"text file",
         [](const std::string& p) {
             write_bytes(p, "Coins=1000\nLevels=1\n");
             return std::string("Coins=1000\nLevels=1\n");
         }},
        {"another program's database",
         [](const std::string& p) {
             return foreign_database(p, "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);"
                                        "INSERT INTO users (name) VALUES ('alice');");
         }},
        {"a settings table of another layout",
         [](const std::string& p) {
             return foreign_database(p, "CREATE TABLE settings (k TEXT, v TEXT);"
                                        "INSERT INTO settings VALUES ('Coins', '5');");
         }},
        {"damaged pages", store_with_damaged_pages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        TempDir dir;
        std::string path = dir.file("settings.db");
        std::string original = c.make(path);

        auto store = SqliteStore::open(path);
        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(QuietLog::has_store_error());
        ASSERT_FALSE(store->moved_aside_to().empty());
        EXPECT_EQ(fs::path(store->moved_aside_to()).parent_path(), fs::path(path).parent_path());
        EXPECT_NE(store->moved_aside_to().find("settings.db.damaged-"), std::string::npos);
        EXPECT_EQ(read_bytes(store->moved_aside_to()), original);
        EXPECT_FALSE(store->has("Coins"));
        EXPECT_FALSE(store->has("key1"));

        // The fresh file works and keeps what is written.
        store->set_int("Coins", 1000);
        store.reset();
        engine::Log::instance().clear_history();
        auto reopened = SqliteStore::open(path);
        EXPECT_EQ(reopened->get_int("Coins"), 1000);
        EXPECT_TRUE(reopened->moved_aside_to().empty());
        EXPECT_FALSE(QuietLog::has_store_error());
    }
}

// A file of ours with what the game never writes: rows that do not read, another layout of our
// table, a table beside it, or an index or trigger of its own. Every row that reads is kept, the
// old table goes whole to the side file, the bad rows are named in the log, and the file takes
// writes as it should; only a file SQLite cannot read is moved aside (above).
TEST(SqliteStore, AFileOfOursWithRowsOrALayoutItCannotReadKeepsEveryRowThatReads) {
    const char* kGood = "INSERT INTO settings (key, type, value) VALUES ('Coins', 'int', 4150), ('username', 'string', 'Name6');";
    const char* kOurs = "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
                        "('int', 'float', 'string')), value NOT NULL); PRAGMA application_id = 1280656463;";
    struct Case {
        const char* name;
        std::string sql;     // after our table and its two good rows
        const char* bad;     // a bad key the log names, or ""
        bool repaired;       // the old table is copied to the side file
    };
    const std::vector<Case> cases = {
        {"a row that breaks the type check",
         "PRAGMA ignore_check_constraints = ON; INSERT INTO settings VALUES ('Theme', 'blob', 3);", "'Theme'", true},
        {"an added column", "ALTER TABLE settings ADD COLUMN note TEXT DEFAULT 'x';", "", true},
        {"an added table", "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('kept');", "", false},
        {"a trigger that empties the table",
         "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings WHERE key != NEW.key; END;", "", true},
        {"a unique index on the values", "CREATE UNIQUE INDEX one_value ON settings (value);", "", true},
        {"a float whose bits are out of range", "INSERT INTO settings VALUES ('MusicValue', 'float', -5);",
         "'MusicValue'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        TempDir dir;
        std::string path = dir.file("settings.db");
        foreign_database(path, std::string(kOurs) + kGood + c.sql);

        auto store = SqliteStore::open(path);
        EXPECT_TRUE(store->moved_aside_to().empty());
        EXPECT_TRUE(store->writable());
        EXPECT_EQ(store->get_int("Coins"), 4150);
        EXPECT_EQ(store->get_string("username"), "Name6");
        EXPECT_FALSE(store->has("Theme"));
        EXPECT_FALSE(store->has("MusicValue"));
        EXPECT_EQ(fs::exists(store->set_aside_path()), c.repaired);
        if (c.repaired) {
            EXPECT_EQ(sql_first_value(store->set_aside_path(), "SELECT count(*) FROM sqlite_master WHERE name LIKE 'settings_%'"), "1");
        }
        if (*c.bad) {
            EXPECT_TRUE(engine::Log::instance().contains(std::string("rows that could not be read: ") + c.bad));
        }
        // Writes of equal values, one after the other, all land.
        store->set_int("Coins", 4450);
        store->set_int("Levels", 4450);
        store->set_int("Theme", 0);
        store.reset();
        engine::Log::instance().clear_history();
        auto reopened = SqliteStore::open(path);
        EXPECT_EQ(reopened->get_int("Coins"), 4450);
        EXPECT_EQ(reopened->get_int("Levels"), 4450);
        EXPECT_EQ(reopened->get_string("username"), "Name6");
        EXPECT_TRUE(reopened->has("Theme"));
        EXPECT_FALSE(QuietLog::has_store_error()) << "mended once";
        EXPECT_EQ(sql_first_value(path, "PRAGMA integrity_check"), "ok");
        if (std::string(c.name) == "an added table") {
            EXPECT_EQ(sql_first_value(path, "SELECT t FROM notes"), "kept");
        }
    }

    // Rows of every kind a table without our constraints can hold: only the two good ones read.
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");
    foreign_database(path, std::string("CREATE TABLE settings (key, type, value); PRAGMA application_id = 1280656463;") +
                               kGood +
                               "INSERT INTO settings VALUES ('Coins', 'int', 1), (NULL, 'int', 1), (7, 'int', 1),"
                               " (x'4c6576656c73', 'int', 1), ('Day', 'string', NULL), ('Theme', NULL, 1);");
    auto store = SqliteStore::open(path);
    EXPECT_EQ(store->get_int("Coins"), 4150) << "the first of two rows of a key";
    EXPECT_EQ(store->get_string("username"), "Name6");
    for (const char* key : {"Levels", "Day", "Theme", "7"}) EXPECT_FALSE(store->has(key)) << key;
    EXPECT_EQ(sql_first_value(store->set_aside_path(), "SELECT name FROM sqlite_master WHERE name LIKE 'settings_%'")
                  .rfind("settings_", 0), 0u);
    EXPECT_EQ(sql_first_value(path, "SELECT count(*) FROM settings"), "2");
}

// A settings file (or one of its companions) that is no regular file is refused at once, before
// anything opens it (a FIFO would block the start for ever), and moved aside; the game then starts
// on a new file. Each case runs in a child that must be done within five seconds.
TEST(SqliteStore, ASettingsFileThatIsNoRegularFileIsRefusedAtOnceAndMovedAside) {
    struct Case {
        const char* name;
        const char* at;  // which name is made: the file or a companion
        std::function<void(const std::string&)> make;
    };
    auto fifo = [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); };
    const std::vector<Case> cases = {
        {"a FIFO", "", fifo},
        {"a socket", "",
         [](const std::string& p) {
             int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             close(fd);
         }},
        {"a folder", "", [](const std::string& p) { fs::create_directory(p); }},
        {"a link to a device", "", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to a FIFO", "",
         [&](const std::string& p) {
             fifo(p + ".fifo");
             fs::create_symlink(p + ".fifo", p);
         }},
        {"a link to nothing", "", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }},
        {"a FIFO as its WAL", "-wal", fifo},
        {"a FIFO as its shared memory", "-shm", fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        TempDir dir;
        std::string path = dir.file("settings.db");
        if (*c.at) SqliteStore::open(path)->set_int("Coins", 4150);
        c.make(path + c.at);
        pid_t child = spawn([&] {
            auto store = SqliteStore::open(path);
            store->set_int("Levels", 2);
            if (!store->writable() || store->get_int("Levels") != 2) _exit(4);
            if (*c.at && store->get_int("Coins") != 4150) _exit(5);
            if (!engine::Log::instance().contains("not a settings file: moved aside to " + path + c.at + ".not-a-file-"))
                _exit(6);
        });
        int status = -1;
        for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(10000);
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "opening did not end within five seconds";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(SqliteStore::open(path)->get_int("Levels"), 2);
    }
}

// The WAL file another database left (copied or restored beside ours) would be replayed into the
// settings file by SQLite and ruin it: it is moved aside first. Our own WAL, left by a kill, is
// replayed as it should be.
TEST(SqliteStore, AStrayWalFileOfAnotherDatabaseIsMovedAsideBeforeOpening) {
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");
    {
        auto store = SqliteStore::open(path);
        for (int i = 0; i < 50; ++i) store->set_int("key" + std::to_string(i), i);
    }
    // Another program's database in WAL mode, its WAL copied while it is open.
    std::string other = dir.file("other.db");
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; PRAGMA application_id = 7;"
                     "CREATE TABLE t (a, b); INSERT INTO t VALUES (1, randomblob(3000)), (2, randomblob(3000));",
                 nullptr, nullptr, nullptr);
    fs::copy_file(other + "-wal", path + "-wal");
    sqlite3_close(db);
    std::string stray = read_bytes(path + "-wal");

    auto store = SqliteStore::open(path);
    EXPECT_TRUE(store->moved_aside_to().empty());
    EXPECT_EQ(store->get_int("key49"), 49);
    EXPECT_TRUE(engine::Log::instance().contains("moved a WAL file that is not the settings file's own aside"));
    std::vector<std::string> strays;
    for (const auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find("settings.db-wal.stray-") == 0) strays.push_back(e.path());
    ASSERT_EQ(strays.size(), 1u);
    EXPECT_EQ(read_bytes(strays[0]), stray);
    EXPECT_EQ(sql_first_value(path, "PRAGMA integrity_check"), "ok");
}

TEST(SqliteStore, AHealthyOrEmptyFileIsKept) {
    QuietLog quiet;
    TempDir dir;
    std::string empty = dir.file("empty.db");
    write_bytes(empty, "");
    auto store = SqliteStore::open(empty);
    EXPECT_TRUE(store->moved_aside_to().empty());
    store->set_int("Coins", 5);
    store.reset();
    EXPECT_EQ(SqliteStore::open(empty)->get_int("Coins"), 5);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}),
              std::ptrdiff_t{1});  // nothing moved aside, no WAL left behind after the last close
    EXPECT_FALSE(QuietLog::has_store_error());
}

TEST(SqliteStore, TwoProcessesWritingAtOnceBothLand) {
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");
    constexpr int kKeys = 300;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);

    // Both children open the fresh file and write as soon as the gate opens, so they also race
    // to create the table.
    auto writer = [&](const std::string& prefix) {
        return spawn([&, prefix] {
            close(gate[1]);
            char c;
            if (read(gate[0], &c, 1) < 0) _exit(5);
            auto store = SqliteStore::open(path);
            if (!store->persistent() || !store->moved_aside_to().empty()) _exit(6);
            for (int i = 0; i < kKeys; ++i) {
                store->set_int(prefix + std::to_string(i), i);
                store->set_string(prefix + "s" + std::to_string(i), prefix + std::to_string(i * i));
                store->set_float("shared", static_cast<float>(i));
            }
            store.reset();  // what is still unsaved lands here, or is logged as lost
            if (QuietLog::has_store_error()) {
                for (const auto& line : engine::Log::instance().lines())
                    if (line.find("store: ") != std::string::npos) fprintf(stderr, "%s: %s\n", prefix.c_str(), line.c_str());
                _exit(7);
            }
        });
    };
    pid_t a = writer("a/");
    pid_t b = writer("b/");
    close(gate[0]);
    close(gate[1]);  // opens the gate: both reads return
    EXPECT_EQ(wait_exit_code(a), 0);
    EXPECT_EQ(wait_exit_code(b), 0);

    auto store = SqliteStore::open(path);
    EXPECT_TRUE(store->moved_aside_to().empty());
    for (const std::string prefix : {"a/", "b/"})
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(store->get_int(prefix + std::to_string(i)), i) << prefix << i;
            ASSERT_EQ(store->get_string(prefix + "s" + std::to_string(i)), prefix + std::to_string(i * i));
        }
    EXPECT_EQ(store->get_float("shared"), static_cast<float>(kKeys - 1));
    EXPECT_EQ(sql_first_value(path, "PRAGMA integrity_check"), "ok");
}

// Another process holding the write lock: the write is not waited for past a few milliseconds
// (a frame must not stall), reads in this run see it, and it lands once the lock is free.
TEST(SqliteStore, ALockHeldByAnotherProcessDelaysTheWriteWithoutStallingOrLosingIt) {
    LockedSettings locked;
    ASSERT_TRUE(locked.holder.holding());
    const std::string& path = locked.path;
    auto& holder = locked.holder;
    auto& store = locked.store;
    auto& told = locked.told;
    store->set_int("Coins", 800);
    EXPECT_EQ(store->unsaved_keys(), std::vector<std::string>{"Coins"});
    EXPECT_EQ(store->get_int("Coins"), 800);
    EXPECT_EQ(sql_first_value(path, "SELECT value FROM settings WHERE key = 'Coins'"), "700");
    EXPECT_TRUE(engine::Log::instance().contains("warning store: settings file " + path + " is busy"));

    EXPECT_EQ(holder.release(), 0);
    store->retry_unsaved();
    EXPECT_TRUE(store->unsaved_keys().empty());
    EXPECT_EQ(sql_first_value(path, "SELECT value FROM settings WHERE key = 'Coins'"), "800");
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->moved_aside_to().empty());
    EXPECT_TRUE(told.empty());  // a short wait is no trouble for the player
    EXPECT_FALSE(QuietLog::has_store_error());
}

// Another process keeps the lock for longer than kReportBusyAfter while the game goes on writing
// (a write every half second, and the retry the game makes once a frame): the player is told once,
// as soon as the first write still unsaved is that old, and every write lands once the lock is
// free. The store's clock is the test's own, so a slow machine cannot move the moment.
TEST(SqliteStore, ALockHeldPastTheLimitIsToldOnceAndTheWritesLandOnceItIsFreed) {
    LockedSettings locked;
    ASSERT_TRUE(locked.holder.holding());
    const std::string& path = locked.path;
    auto& holder = locked.holder;
    auto& store = locked.store;
    auto& told = locked.told;
    double now = 1000;
    store->set_clock([&now] { return now; });
    const double start = now;
    int coins = 800;
    std::map<std::string, std::string> days;  // the last text written under each key
    auto write_at = [&](double seconds) {
        now = start + seconds;
        store->set_int("Coins", ++coins);
        std::string key = "Day" + std::to_string(coins % 3);
        days[key] = "at " + std::to_string(seconds);
        store->set_string(key, days[key]);
        store->retry_unsaved();
    };
    for (double t = 0; t < SqliteStore::kReportBusyAfter; t += 0.5) write_at(t);
    write_at(SqliteStore::kReportBusyAfter - 0.001);
    EXPECT_TRUE(told.empty()) << "told after " << now - start << " s of a busy lock";
    write_at(SqliteStore::kReportBusyAfter);
    EXPECT_EQ(told, std::vector<std::string>{"Progress cannot be saved right now"});
    for (double t = SqliteStore::kReportBusyAfter + 0.5; t <= 3 * SqliteStore::kReportBusyAfter; t += 0.5) write_at(t);
    EXPECT_EQ(told.size(), 1u) << "the player is told once";
    EXPECT_EQ(store->unsaved_keys(), (std::vector<std::string>{"Coins", "Day0", "Day1", "Day2"}));
    EXPECT_EQ(store->get_int("Coins"), coins);
    EXPECT_EQ(sql_first_value(path, "SELECT value FROM settings WHERE key = 'Coins'"), "700");

    EXPECT_EQ(holder.release(), 0);
    now += SqliteStore::kRetryInterval;
    store->retry_unsaved();
    EXPECT_TRUE(store->unsaved_keys().empty());
    EXPECT_TRUE(engine::Log::instance().contains("the settings kept in memory are saved now"));
    store.reset();
    auto reopened = SqliteStore::open(path);
    EXPECT_EQ(reopened->get_int("Coins"), coins);
    for (const auto& [key, text] : days) EXPECT_EQ(reopened->get_string(key), text) << key;
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(QuietLog::has_store_error());
}

// A lock that is never released: closing the store tries once more, then names what was lost.
TEST(SqliteStore, WritesThatNeverLandAreLoggedWhenTheStoreCloses) {
    LockedSettings locked;
    ASSERT_TRUE(locked.holder.holding());
    const std::string& path = locked.path;
    auto& holder = locked.holder;
    auto& store = locked.store;
    store->set_int("Coins", 800);
    store->set_string("username", "Ann");
    store->set_close_wait(0.05);  // the lock stays held: the wait runs out whatever its length
    store.reset();
    EXPECT_EQ(holder.release(), 0);

    EXPECT_TRUE(engine::Log::instance().contains("these settings of this run were never saved to " + path +
                                                 ": \"Coins\", \"username\""));
    auto reopened = SqliteStore::open(path);
    EXPECT_EQ(reopened->get_int("Coins"), 700);
    EXPECT_FALSE(reopened->has("username"));
}

// A hand edit or another program may leave what this game never writes: a wider integer, a real
// or a text where an integer belongs, a value of another type, a number outside the key's range.
// Each reads as the value it exactly is, or as the nearest sound one, or as absent when it is no
// number, with one log line per key; has() answers for the type the key rules give.
TEST(SqliteStore, StoredValuesOfOtherTypesOrRangesAreConvertedClampedOrAbsentAndLoggedOnce) {
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");
    SqliteStore::open(path).reset();
    struct Case {
        const char* key;
        const char* row;  // type and value as SQL
        engine::ValueType type;
        double lo, hi;    // the key's range
        bool present;
        std::int32_t as_int;
        float as_float;
        bool logged;
    };
    using T = engine::ValueType;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"wide", "'int', 1099511627781", T::Int, -inf, inf, true, INT32_MAX, 1099511627776.0f, true},  // 2^40 + 5
        {"wide_negative", "'int', -1099511627781", T::Int, -inf, inf, true, INT32_MIN, -1099511627776.0f, true},
        {"edge", "'int', 2147483647", T::Int, -inf, inf, true, INT32_MAX, 2147483648.0f, true},  // no such float
        {"whole_float_coins", "'float', 1166127104", T::Int, -inf, inf, true, 4150, 4150.0f, false},  // 4150.0f
        {"text_coins", "'string', '4150'", T::Int, -inf, inf, true, 4150, 4150.0f, false},
        {"real", "'int', 3.5", T::Int, -inf, inf, true, 4, 3.5f, true},
        {"sql_text", "'int', '12'", T::Int, -inf, inf, true, 12, 12.0f, false},
        {"no_number", "'string', '4150 coins'", T::Int, -inf, inf, false, 0, 0.0f, true},
        {"float_bits_wide", "'float', 4294967296", T::Float, -inf, inf, false, 0, 0.0f, true},
        {"float_bits_negative", "'float', -1", T::Float, -inf, inf, false, 0, 0.0f, true},
        {"float_ok", "'float', 1065353216", T::Float, 0, 1, true, 1, 1.0f, false},
        {"volume_nan", "'float', 2143289344", T::Float, 0, 1, false, 0, 0.0f, true},
        {"volume_minus", "'float', 3212836864", T::Float, 0, 1, true, 0, 0.0f, true},  // -1.0f
        {"volume_inf", "'float', 2139095040", T::Float, 0, 1, true, 1, 1.0f, true},
        {"level_high", "'int', 99", T::Int, 1, 50, true, 50, 50.0f, true},
    };
    for (const Case& c : cases)
        sql_first_value(path, std::string("INSERT INTO settings VALUES ('") + c.key + "', " + c.row + ")");

    auto store = SqliteStore::open(path);
    store->set_key_rules([&](const std::string& key) -> std::optional<engine::KeyRule> {
        for (const Case& c : cases)
            if (key == c.key) return engine::KeyRule{c.type, c.lo, c.hi};
        return std::nullopt;
    });
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            EXPECT_EQ(store->has(c.key), c.present) << c.key;
            EXPECT_EQ(store->get_int(c.key), c.as_int) << c.key;
            EXPECT_EQ(store->get_float(c.key), c.as_float) << c.key;
        }
    std::vector<std::string> lines = engine::Log::instance().lines();
    for (const Case& c : cases) {
        // A value read otherwise ("KEY" in ...), or a row that does not read at all, named as the
        // file is opened ('KEY' (...)).
        auto about = [&](const std::string& line) {
            return line.find("\"" + std::string(c.key) + "\" in ") != std::string::npos ||
                   line.find("'" + std::string(c.key) + "' (") != std::string::npos;
        };
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), about), c.logged ? 1 : 0) << c.key;
    }
    EXPECT_TRUE(engine::Log::instance().contains("\"wide\" in " + path + " holds 1099511627781, outside the 32-bit range: read as 2147483647"));
    EXPECT_TRUE(engine::Log::instance().contains("\"volume_minus\" in " + path + " holds -1, outside the range 0 to 1: read as 0"));
}

// A stored value that reads as absent is not lost when the game writes the key anew: its row is
// copied to the side file first, and the log says so.
TEST(SqliteStore, ARowThatReadsAsAbsentIsSetAsideBeforeItIsWrittenOver) {
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");
    SqliteStore::open(path).reset();
    sql_first_value(path, "INSERT INTO settings VALUES ('Coins', 'string', '4150 coins')");
    auto store = SqliteStore::open(path);
    store->set_key_rules([](const std::string&) { return engine::KeyRule{engine::ValueType::Int}; });
    ASSERT_FALSE(store->has("Coins"));
    store->set_int("Coins", 1000);  // the default of a balance that reads as absent
    EXPECT_EQ(store->get_int("Coins"), 1000);
    EXPECT_EQ(sql_first_value(store->set_aside_path(), "SELECT key || '=' || value || ' (' || type || ')' FROM rows"),
              "Coins=4150 coins (string)");
    EXPECT_TRUE(engine::Log::instance().contains("it is kept in " + store->set_aside_path()));
    store->set_int("Coins", 1300);  // a later write replaces a value that was read: nothing more kept
    EXPECT_EQ(sql_first_value(store->set_aside_path(), "SELECT count(*) FROM rows"), "1");
}

// A folder that takes no new files or a full disk: the stored progress shows, the run's writes
// are kept in memory, the player is told once, and the reason is in the log.
TEST(SqliteStore, AFileThatCannotBeWrittenIsOpenedReadOnlyAndThePlayerIsToldOnce) {
    struct Case {
        const char* name;
        testing_support::Fault fault;
    };
    const Case cases[] = {{"read-only folder", testing_support::Fault::NoNewFiles},
                          {"full disk", testing_support::Fault::Full}};
    auto& vfs = testing_support::FaultyVfs::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietLog quiet;
        TempDir dir;
        std::string path = dir.file("settings.db");
        {
            auto store = SqliteStore::open(path);
            store->set_int("Coins", 4321);
            store->set_string("username", "Ann");
        }
        vfs.set(c.fault);
        auto store = SqliteStore::open(path, testing_support::FaultyVfs::name());
        EXPECT_EQ(store->get_int("Coins"), 4321);
        EXPECT_EQ(store->get_string("username"), "Ann");
        EXPECT_FALSE(store->writable());
        EXPECT_TRUE(store->moved_aside_to().empty());
        std::vector<std::string> told;
        store->set_trouble_reporter([&](const std::string& m) { told.push_back(m); });
        store->set_int("Coins", 4121);
        store->set_int("Coins", 4000);
        EXPECT_EQ(store->get_int("Coins"), 4000);
        EXPECT_EQ(told, std::vector<std::string>{"Progress cannot be saved: the settings file cannot be written"});
        EXPECT_TRUE(engine::Log::instance().contains("error store: opened " + path + " read-only"));
        store.reset();
        vfs.set(testing_support::Fault::None);
        EXPECT_EQ(SqliteStore::open(path)->get_int("Coins"), 4321);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), std::ptrdiff_t{1});
    }
}

// A folder that takes no new files, holding the file and the WAL a kill left, but no
// shared-memory file (SQLite needs one to read a WAL, and cannot make it there): the newest
// committed values show, read from a private copy, and the file itself is left as it was.
TEST(SqliteStore, AReadOnlyFolderWithAWalAndNoSharedMemoryShowsTheNewestValues) {
    QuietLog quiet;
    TempDir dir;
    std::string path = dir.file("settings.db");
    {
        auto store = SqliteStore::open(path);
        store->set_int("Coins", 4150);
        store->set_string("username", "Name6");
    }
    pid_t child = spawn([&] {
        auto store = SqliteStore::open(path);
        store->set_int("Coins", 9999);
        store->set_string("username", "AfterKill");
        raise(SIGKILL);
    });
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(fs::exists(path + "-wal"));
    fs::remove(path + "-shm");
    const std::string wal = read_bytes(path + "-wal");

    auto& vfs = testing_support::FaultyVfs::instance();
    vfs.set(testing_support::Fault::NoNewFiles);
    {
        auto store = SqliteStore::open(path, testing_support::FaultyVfs::name());
        EXPECT_FALSE(store->writable());
        EXPECT_EQ(store->get_int("Coins"), 9999);
        EXPECT_EQ(store->get_string("username"), "AfterKill");
        EXPECT_TRUE(engine::Log::instance().contains("from a private copy of it and its WAL: the stored values show"));
        store->set_int("Coins", 10299);
        EXPECT_EQ(store->get_int("Coins"), 10299);
    }
    vfs.set(testing_support::Fault::None);
    EXPECT_TRUE(read_bytes(path + "-wal") == wal) << "the WAL is left as it was";
    EXPECT_EQ(SqliteStore::open(path)->get_int("Coins"), 9999);
}

// Writes failing during the run: kept, told once, saved when the file takes writes again.
TEST(SqliteStore, AWriteThatFailsIsKeptToldOnceAndSavedWhenTheFileRecovers) {
    auto& vfs = testing_support::FaultyVfs::instance();
    for (auto fault : {testing_support::Fault::Full, testing_support::Fault::IoError}) {
        QuietLog quiet;
        TempDir dir;
        std::string path = dir.file("settings.db");
        auto store = SqliteStore::open(path, testing_support::FaultyVfs::name());
        std::vector<std::string> told;
        store->set_trouble_reporter([&](const std::string& m) { told.push_back(m); });
        store->set_int("Coins", 1000);
        vfs.set(fault);
        store->set_int("Coins", 800);
        store->set_string("Day", "Monday");
        EXPECT_EQ(store->get_int("Coins"), 800);
        EXPECT_EQ(store->unsaved_keys(), (std::vector<std::string>{"Coins", "Day"}));
        EXPECT_EQ(told, std::vector<std::string>{"Progress cannot be saved right now"});
        vfs.set(testing_support::Fault::None);
        store->retry_unsaved();
        EXPECT_TRUE(store->unsaved_keys().empty());
        store.reset();
        auto reopened = SqliteStore::open(path);
        EXPECT_EQ(reopened->get_int("Coins"), 800);
        EXPECT_EQ(reopened->get_string("Day"), "Monday");
        EXPECT_EQ(sql_first_value(path, "PRAGMA integrity_check"), "ok");
    }
}

// Writes made together are seen at once and land in one transaction; kept unsaved after a failure,
// they still land together however they are saved later. A child makes them and is killed before
// every change of the file in turn: the file holds both writes or neither.
TEST(SqliteStore, WritesMadeTogetherLandTogetherAlsoWhenSavedLater) {
    QuietLog quiet;
    {
        TempDir dir;
        auto store = SqliteStore::open(dir.file("settings.db"));
        {
            engine::SettingsTransaction together(*store);
            store->set_string("Day", "Monday");
            engine::SettingsTransaction inner(*store);
            store->set_int("Coins", 1250);
            EXPECT_EQ(store->get_int("Coins"), 1250) << "seen before the transaction ends";
            EXPECT_EQ(SqliteStore::open(dir.file("settings.db"))->has("Day"), false) << "not in the file yet";
        }
        EXPECT_EQ(SqliteStore::open(dir.file("settings.db"))->get_string("Day"), "Monday");
    }

    using testing_support::Fault;
    struct Way {
        const char* name;
        Fault first;  // why the two writes are kept unsaved at first
        std::function<void(std::unique_ptr<SqliteStore>&)> save;
    };
    const Way ways[] = {
        {"a later write of one of the keys, after a busy lock", Fault::Busy,
         [](auto& s) { s->set_int("Coins", 1550); }},
        {"a later write of one of the keys, after a full disk", Fault::Full,
         [](auto& s) { s->set_int("Coins", 1550); }},
        {"a later write of another key", Fault::Busy, [](auto& s) { s->set_string("username", "Ann"); }},
        {"the retry", Fault::IoError, [](auto& s) { s->retry_unsaved(); }},
        {"closing", Fault::Busy, [](auto& s) { s.reset(); }},
    };
    auto& vfs = testing_support::FaultyVfs::instance();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        bool through = false;
        int kills = 0;
        for (int n = 1; n < 100 && !through; ++n) {
            TempDir dir;
            std::string path = dir.file("settings.db");
            pid_t child = spawn([&] {
                auto s = SqliteStore::open(path, testing_support::FaultyVfs::name());
                s->set_int("Coins", 1000);
                vfs.set(way.first);
                {
                    engine::SettingsTransaction together(*s);
                    s->set_string("Day", "Monday");
                    s->set_int("Coins", s->get_int("Coins") + 250);
                }
                if (s->unsaved_keys() != std::vector<std::string>{"Coins", "Day"}) _exit(5);
                vfs.set(Fault::None);
                vfs.kill_before(n);
                way.save(s);
                vfs.kill_before(0);
            });
            int status = 0;
            waitpid(child, &status, 0);
            through = WIFEXITED(status);
            if (through) {
                ASSERT_EQ(WEXITSTATUS(status), 0);
            } else {
                ++kills;
            }
            auto file = SqliteStore::open(path);
            const std::int32_t coins = file->get_int("Coins");
            if (file->has("Day"))
                EXPECT_TRUE(coins == 1250 || coins == 1550) << "killed before change " << n << ": Coins " << coins;
            else
                EXPECT_EQ(coins, 1000) << "killed before change " << n;
            if (through) {
                EXPECT_EQ(file->get_string("Day"), "Monday");
            }
        }
        EXPECT_TRUE(through);
        EXPECT_GT(kills, 0);
    }
}

TEST(SqliteStore, WithoutAUsableFileValuesLiveInMemoryForTheRun) {
    QuietLog quiet;
    TempDir dir;
    std::string not_a_folder = dir.file("plain-file");
    write_bytes(not_a_folder, "x");

    auto store = SqliteStore::open(not_a_folder + "/settings.db");
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(QuietLog::has_store_error());
    store->set_int("Coins", 1000);
    store->set_string("username", "Player1234");
    EXPECT_EQ(store->get_int("Coins"), 1000);
    EXPECT_EQ(store->get_float("Coins"), 1000.0f);  // read with another type, converted
    EXPECT_EQ(store->get_string("username"), "Player1234");
    store->remove("Coins");
    EXPECT_FALSE(store->has("Coins"));
    EXPECT_EQ(read_bytes(not_a_folder), "x");
}

}  // namespace
