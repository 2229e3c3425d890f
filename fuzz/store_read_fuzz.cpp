// The store's typed reads of whatever a file holds. An input starting with "ROWS\n" is a list of
// rows, one a line: KEY|TYPE|KIND|VALUE, where KIND says how VALUE is stored (i integer, r real,
// t text, b blob, n NULL); a KEY of "#" and digits is stored as an integer. Lines starting with "+"
// change the file first, as a hand edit or another program could: "+loose" makes the table
// without its constraints (NULLs, duplicate keys, keys that are no text), "+nocheck" lets rows
// past the type check, "+column NAME" adds a column, "+table NAME" a table beside ours, "+index" a
// unique index on the values, "+trigger" a trigger that empties the table on every insert. Any
// other input is the whole file's bytes. Either way the store opens without a crash, and for a
// file of rows: it is never moved aside, every integer row that reads reads as its value (the
// nearest end of the 32-bit range when it does not fit), the store takes writes, and a second
// opening finds the file mended, with what was written.
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/sqlite_store.hpp"

namespace {

struct Row {
    std::string key, type;
    char kind = 't';
    std::string value;
};

struct Layout {
    bool loose = false, nocheck = false, index = false, trigger = false;
    std::vector<std::string> columns, tables;
};

// A name for SQL: letters, digits and underscores only, never empty.
std::string sql_name(std::string_view text) {
    std::string name = "x_";
    for (char c : text.substr(0, 40))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') name += c;
    return name;
}

std::vector<Row> parse_rows(std::string_view text, Layout* layout) {
    std::vector<Row> rows;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line == "+loose") layout->loose = true;
        if (line == "+nocheck") layout->nocheck = true;
        if (line == "+index") layout->index = true;
        if (line == "+trigger") layout->trigger = true;
        if (line.substr(0, 8) == "+column ") layout->columns.push_back(sql_name(line.substr(8)));
        if (line.substr(0, 7) == "+table ") layout->tables.push_back(sql_name(line.substr(7)));
        if (!line.empty() && line[0] == '+') continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            std::size_t bar = line.find('|', start);
            if (bar == std::string_view::npos) break;
            parts.emplace_back(line.substr(start, bar - start));
            start = bar + 1;
        }
        if (parts.size() != 3 || parts[2].size() != 1) continue;
        rows.push_back({parts[0], parts[1], parts[2][0], std::string(line.substr(start))});
    }
    return rows;
}

void write_rows(const std::string& path, const std::vector<Row>& rows, const Layout& layout) {
    engine::SqliteStore::open(path).reset();  // our layout
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string sql;
    if (layout.loose) sql += "DROP TABLE settings; CREATE TABLE settings (key, type, value);";
    if (layout.nocheck) sql += "PRAGMA ignore_check_constraints = ON;";
    for (const std::string& c : layout.columns) sql += "ALTER TABLE settings ADD COLUMN " + c + " DEFAULT 1;";
    for (const std::string& t : layout.tables) sql += "CREATE TABLE " + t + " (a, b); INSERT INTO " + t + " VALUES (1, 2);";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    for (const Row& r : rows) {
        sqlite3_reset(insert);
        if (r.key.size() > 1 && r.key[0] == '#')
            sqlite3_bind_int64(insert, 1, std::strtoll(r.key.c_str() + 1, nullptr, 10));
        else
            sqlite3_bind_text(insert, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, r.type.data(), static_cast<int>(r.type.size()), SQLITE_STATIC);
        switch (r.kind) {
            case 'i': sqlite3_bind_int64(insert, 3, std::strtoll(r.value.c_str(), nullptr, 10)); break;
            case 'r': sqlite3_bind_double(insert, 3, std::strtod(r.value.c_str(), nullptr)); break;
            case 'b': sqlite3_bind_blob(insert, 3, r.value.data(), static_cast<int>(r.value.size()), SQLITE_STATIC); break;
            case 'n': sqlite3_bind_null(insert, 3); break;
            default: sqlite3_bind_text(insert, 3, r.value.data(), static_cast<int>(r.value.size()), SQLITE_STATIC);
        }
        sqlite3_step(insert);  // a row the table's checks refuse is simply not there
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sql.clear();
    if (layout.index) sql += "CREATE UNIQUE INDEX one_value ON settings (value);";
    if (layout.trigger) sql += "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// In memory where the machine has it: the store syncs every write.
std::string folder() {
    static const std::string path =
        (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) +
        "/ludo-store-fuzz-" + std::to_string(getpid());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::instance().set_echo_stderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    std::filesystem::create_directories(folder(), ec);
    const std::string path = folder() + "/settings.db";

    constexpr std::string_view kRows = "ROWS\n";
    std::vector<Row> rows;
    Layout layout;
    const bool of_rows = input.substr(0, kRows.size()) == kRows;
    if (of_rows) {
        rows = parse_rows(input.substr(kRows.size()), &layout);
        write_rows(path, rows, layout);
    } else {
        std::ofstream(path, std::ios::binary) << input;
    }

    {
        auto store = engine::SqliteStore::open(path);
        if (of_rows && (!store->moved_aside_to().empty() || !store->writable())) __builtin_trap();
        std::vector<std::string> keys = {"Coins", "Levels", "username", "SoundSavedValue", ""};
        for (const Row& r : rows) keys.push_back(r.key);
        for (const std::string& key : keys) {
            store->has(key);
            std::int64_t as_int = store->get_int(key);
            store->get_float(key);
            store->get_string(key);
            (void)as_int;
        }
        // The row of a key the table holds: the last one written under the table's unique key,
        // the first one of a loose table (the one a lookup finds). A unique index on the values
        // may have refused some; the trigger may have removed every row before the last insert.
        for (std::size_t i = 0; i < rows.size() && of_rows && !layout.index && !layout.trigger; ++i) {
            const Row& r = rows[i];
            if (r.type != "int" || r.kind != 'i' || (r.key.size() > 1 && r.key[0] == '#')) continue;
            bool other = false;
            for (std::size_t j = 0; j < rows.size(); ++j)
                if (j != i && rows[j].key == r.key && (layout.loose ? j < i : j > i)) other = true;
            if (other) continue;
            long long stored = std::strtoll(r.value.c_str(), nullptr, 10);
            long long want = std::max<long long>(std::numeric_limits<std::int32_t>::min(),
                                                 std::min<long long>(std::numeric_limits<std::int32_t>::max(), stored));
            if (store->get_int(r.key) != want) __builtin_trap();
        }
        store->set_int("Coins", 5);
        store->set_int("Levels", 5);
        if (store->get_int("Coins") != 5) __builtin_trap();
    }
    if (of_rows) {
        engine::Log::instance().clear_history();
        auto again = engine::SqliteStore::open(path);
        if (again->get_int("Coins") != 5 || again->get_int("Levels") != 5) __builtin_trap();
        if (engine::Log::instance().contains("error store: ")) __builtin_trap();  // mended once
    }
    engine::Log::instance().clear_history();
    return 0;
}
