// The store's typed reads of whatever a file holds. An input starting with "ROWS\n" is a list of
// rows, one a line: KEY|TYPE|KIND|VALUE, where KIND says how VALUE is stored (i integer, r real,
// t text, b blob); they are written into a file of our layout, as a hand edit or another version
// of the game could. Any other input is the whole file's bytes. Either way the store opens, every
// key reads with all three types without a crash, and an integer row reads as its value when it
// fits 32 bits and as the nearest end of the range when it does not.
#include <sqlite3.h>
#include <unistd.h>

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

std::vector<Row> parse_rows(std::string_view text) {
    std::vector<Row> rows;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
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

void write_rows(const std::string& path, const std::vector<Row>& rows) {
    engine::SqliteStore::open(path).reset();  // our layout
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    for (const Row& r : rows) {
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, r.type.data(), static_cast<int>(r.type.size()), SQLITE_STATIC);
        switch (r.kind) {
            case 'i': sqlite3_bind_int64(insert, 3, std::strtoll(r.value.c_str(), nullptr, 10)); break;
            case 'r': sqlite3_bind_double(insert, 3, std::strtod(r.value.c_str(), nullptr)); break;
            case 'b': sqlite3_bind_blob(insert, 3, r.value.data(), static_cast<int>(r.value.size()), SQLITE_STATIC); break;
            default: sqlite3_bind_text(insert, 3, r.value.data(), static_cast<int>(r.value.size()), SQLITE_STATIC);
        }
        sqlite3_step(insert);  // a row the table's checks refuse is simply not there
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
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
    if (input.substr(0, kRows.size()) == kRows) {
        rows = parse_rows(input.substr(kRows.size()));
        write_rows(path, rows);
    } else {
        std::ofstream(path, std::ios::binary) << input;
    }

    {
        auto store = engine::SqliteStore::open(path);
        std::vector<std::string> keys = {"Coins", "Levels", "username", "SoundSavedValue", ""};
        for (const Row& r : rows) keys.push_back(r.key);
        for (const std::string& key : keys) {
            store->has(key);
            std::int64_t as_int = store->get_int(key);
            store->get_float(key);
            store->get_string(key);
            (void)as_int;
        }
        // The last row of a key is the one the table holds.
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
            if (r->type != "int" || r->kind != 'i') continue;
            bool later = false;
            for (auto l = rows.rbegin(); l != r; ++l) later = later || l->key == r->key;
            if (later) continue;
            long long stored = std::strtoll(r->value.c_str(), nullptr, 10);
            long long want = std::max<long long>(std::numeric_limits<std::int32_t>::min(),
                                                 std::min<long long>(std::numeric_limits<std::int32_t>::max(), stored));
            if (store->get_int(r->key) != want) __builtin_trap();
        }
        store->set_int("Coins", 5);
        if (store->get_int("Coins") != 5) __builtin_trap();
    }
    engine::Log::instance().clear_history();
    return 0;
}
