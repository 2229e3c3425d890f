#pragma once
// The app-services client: checks, off the main thread, that what the game needs on this machine
// is there, fixes what it can, and answers with a dependency status. The desktop client runs a list
// of probes in order (the fonts, an audio output, a writable data folder, an intact settings file)
// and answers with the first that fails.

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

enum class DependencyStatus { Available, FontsMissing, AudioOutputMissing, DataFolderNotWritable, SettingsFileDamaged };

// "Available", "FontsMissing", ...
const char* dependency_status_name(DependencyStatus status);

class AppServicesClient {
public:
    using Continuation = std::function<void(DependencyStatus)>;
    virtual ~AppServicesClient() = default;
    // Starts the check and returns at once. The continuation runs once, when the check is over,
    // on whatever thread finished it: it must only do what is safe from any thread.
    virtual void check_and_fix_dependencies(Continuation continuation) = 0;
};

struct DependencyProbe {
    DependencyStatus when_missing;
    // True when the dependency is there (after fixing what can be fixed). Runs on a worker thread.
    std::function<bool()> present;
};

class DesktopAppServices : public AppServicesClient {
public:
    explicit DesktopAppServices(std::vector<DependencyProbe> probes) : m_probes(std::move(probes)) {}
    // Waits for the checks still running.
    ~DesktopAppServices() override;

    void check_and_fix_dependencies(Continuation continuation) override;

private:
    std::vector<DependencyProbe> m_probes;
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};

// The folder exists (it is made when missing) and a file can be written in it and removed.
bool folder_writable(const std::string& dir);
// An absent settings file is intact (it is made on first write); one that is there opens
// read-only and passes SQLite's quick check.
bool settings_file_intact(const std::string& path);

}  // namespace engine
