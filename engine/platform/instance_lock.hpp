#pragma once
// One running game per data folder: a lock on "<dir>/ludo.lock", held for the life of this object.
// The lock belongs to the open file, so it goes away with the process however it ends (a kill or
// a crash leaves no stale lock), and it is not passed to programs the game starts.
//
// A second launch asks the running game to show itself through "<dir>/ludo.show", a named pipe
// the running game reads without waiting: any byte is a request, what the bytes say is never
// read. Only a pipe is used (never a file or a link put in its place), and nothing blocks: with
// nobody reading, the ask fails at once.

#include <string>

namespace engine {

inline constexpr const char* kInstanceLockFileName = "ludo.lock";
inline constexpr const char* kShowPipeName = "ludo.show";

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

    // The holder: starts listening for a second launch's ask (false, logged, when it cannot).
    bool listen_for_show();
    // The holder, once a frame: whether a second launch asked since the last call.
    bool show_asked();
    // A second launch: asks the holder to show itself; false when nobody listens.
    bool ask_holder_to_show() const;

private:
    std::string m_dir;
    int m_fd = -1;
    int m_show_fd = -1;
    bool m_held = false;
    bool m_held_elsewhere = false;
    std::string m_error;
};

}  // namespace engine
