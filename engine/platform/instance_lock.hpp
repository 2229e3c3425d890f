#pragma once
// One running game per data folder: a lock on "<dir>/ludo.lock", held for the life of this object.
// The lock belongs to the open file, so it goes away with the process however it ends (a kill or
// a crash leaves no stale lock), and it is not passed to programs the game starts.

#include <string>

namespace engine {

inline constexpr const char* kInstanceLockFileName = "ludo.lock";

class InstanceLock {
public:
    // Takes the lock without waiting. held() says whether it was taken.
    explicit InstanceLock(const std::string& data_dir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool held() const { return m_held; }
    // True when another process holds the lock (and not when the lock file failed us).
    bool held_elsewhere() const { return m_held_elsewhere; }
    // Why it was not taken: another process holds it, or the lock file cannot be made.
    const std::string& error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_held = false;
    bool m_held_elsewhere = false;
    std::string m_error;
};

}  // namespace engine
