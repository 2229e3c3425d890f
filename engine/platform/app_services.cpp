/*
 * Runs dependency probes on worker threads and supplies checks for a folder and for an SQLite
 * settings file. Each check_and_fix_dependencies call starts its own thread, which stops at the
 * first failed probe and calls the continuation on that same thread. m_mutex guards the list of
 * threads, which keeps finished ones too until the destructor joins them.
 */
#include "engine/platform/app_services.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace engine {

const char* dependency_status_name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::FontsMissing: return "FontsMissing";
        case DependencyStatus::AudioOutputMissing: return "AudioOutputMissing";
        case DependencyStatus::DataFolderNotWritable: return "DataFolderNotWritable";
        case DependencyStatus::SettingsFileDamaged: return "SettingsFileDamaged";
    }
    return "Unknown";
}

DesktopAppServices::~DesktopAppServices() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    // Destroying a std::thread that is still joinable ends the program, so each one is joined
    // first.
    for (auto& w : workers)
        if (w.joinable()) w.join();
}

void DesktopAppServices::check_and_fix_dependencies(Continuation continuation) {
    std::lock_guard lock(m_mutex);
    // The probes are copied: the check owns everything it touches.
    m_workers.emplace_back([probes = m_probes, continuation = std::move(continuation)] {
        DependencyStatus status = DependencyStatus::Available;
        for (const auto& probe : probes) {
            // A probe without a function counts as present.
            if (probe.present && !probe.present()) {
                status = probe.when_missing;
                break;
            }
        }
        if (continuation) continuation(status);
    });
}

bool folder_writable(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return false;
    // With the process id, the counter gives concurrent checks different file names.
    static std::atomic<unsigned> counter{0};
    std::string probe = (std::filesystem::path(dir) / (".write-check-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(counter++)))
                            .string();
    bool ok = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        // Flushing before the last test brings out write errors, such as a full disk, that
        // buffering would hide.
        ok = out && (out << "ok") && (out.flush(), bool(out));
    }
    std::filesystem::remove(probe, ec);
    return ok;
}

bool settings_file_intact(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        return false;
    }
    bool ok = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* answer = sqlite3_column_text(stmt, 0);
        // An intact database answers with the single row "ok"; otherwise the rows describe the
        // damage.
        ok = answer && std::string(reinterpret_cast<const char*>(answer)) == "ok";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

}  // namespace engine
