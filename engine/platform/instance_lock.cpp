/*
 * Keeps one game per data folder by an flock on a file, and lets a later launch ask the holder to
 * show itself through a named pipe. The constructor settles who holds the lock. The holder then
 * calls listen_for_show() once and polls show_asked(), while the other side calls
 * ask_holder_to_show().
 */
#include "engine/platform/instance_lock.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.hpp"

namespace engine {

InstanceLock::InstanceLock(const std::string& data_dir) : m_dir(data_dir) {
    std::string path = data_dir + kInstanceLockFileName;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_held = true;
        return;
    }
    // errno is read before anything else can change it; EWOULDBLOCK is how LOCK_NB reports a lock
    // held through another open file.
    m_held_elsewhere = errno == EWOULDBLOCK;
    m_error = m_held_elsewhere ? "another copy of the game is already running on " + data_dir
                                   : "cannot lock " + path + ": " + std::strerror(errno);
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock() {
    if (m_show_fd >= 0) ::close(m_show_fd);
    if (m_fd >= 0) ::close(m_fd);
}

namespace {
// Opens the pipe at `path` as it is: not through a link, and only when it is a pipe.
int open_pipe(const std::string& path, int mode) {
    // With O_NONBLOCK a reader opens at once though no writer is there, and a writer with no
    // reader fails instead of waiting.
    int fd = ::open(path.c_str(), mode | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat st;
    // Checks the descriptor already opened and not the path, so the file tested is the file used.
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        ::close(fd);
        // Set after close(), so the caller's log gives a reason for this refusal.
        errno = EINVAL;
        return -1;
    }
    return fd;
}
}  // namespace

bool InstanceLock::listen_for_show() {
    if (!m_held || m_show_fd >= 0) return m_show_fd >= 0;
    std::string path = m_dir + kShowPipeName;
    // A pipe left by an earlier run is used again; open_pipe() checks that it really is one.
    if (::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
        log_warning("app", "cannot make " + path + ": " + std::strerror(errno) + "; a second launch cannot bring the window up");
        return false;
    }
    m_show_fd = open_pipe(path, O_RDONLY);
    if (m_show_fd < 0)
        log_warning("app", "cannot listen on " + path + ": " + std::strerror(errno) + "; a second launch cannot bring the window up");
    return m_show_fd >= 0;
}

bool InstanceLock::show_asked() {
    if (m_show_fd < 0) return false;
    bool asked = false;
    char bytes[64];
    // Empties the pipe, so three asks between two calls give one true and leave nothing for the
    // next call.
    for (;;) {
        ssize_t n = ::read(m_show_fd, bytes, sizeof bytes);
        if (n > 0) {
            asked = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // nothing more now (EAGAIN), or no writer (0)
    }
    return asked;
}

bool InstanceLock::ask_holder_to_show() const {
    int fd = open_pipe(m_dir + kShowPipeName, O_WRONLY);
    if (fd < 0) return false;
    // A holder that closes the pipe between the open and the write would raise SIGPIPE: it is held
    // back for the write and taken away unseen.
    sigset_t pipe_signal, before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    const char byte = 1;
    bool sent = ::write(fd, &byte, 1) == 1;
    if (!sent && errno == EPIPE) {
        const timespec now{0, 0};
        sigtimedwait(&pipe_signal, nullptr, &now);
    }
    // The old mask comes back only after the pending SIGPIPE has been taken; restored earlier, the
    // signal would be delivered.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(fd);
    return sent;
}

}  // namespace engine
