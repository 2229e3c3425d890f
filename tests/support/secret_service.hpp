#pragma once
// A desktop secret service of the test's own: a D-Bus session bus and gnome-keyring's secrets
// daemon on it, their home in a temporary folder, the login keyring unlocked with a password
// made for the test. While it runs, this process's DBUS_SESSION_BUS_ADDRESS names its bus.
//
// start() says why when they cannot start (not installed): the test then skips with that message.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.hpp"

namespace testing_support {

class SecretService {
public:
    SecretService() : m_dir("ludo-secrets") {}
    ~SecretService() {
        for (pid_t pid : {m_keyring, m_bus})
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        if (m_old_address) ::setenv("DBUS_SESSION_BUS_ADDRESS", m_old_address->c_str(), 1);
        else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    SecretService(const SecretService&) = delete;
    SecretService& operator=(const SecretService&) = delete;

    bool start(std::string* why) {
        const std::string bus = m_dir.file("bus");
        const std::string address = "unix:path=" + bus;
        if (const char* old = ::getenv("DBUS_SESSION_BUS_ADDRESS")) m_old_address = old;
        m_bus = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address}, "", address);
        if (!wait_for(bus)) return fail(why, "dbus-daemon cannot start (Debian's dbus-daemon package)");
        ::mkdir(m_dir.file("data").c_str(), 0700);
        m_keyring = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, "test-keyring", address);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        // The daemon is ready once it has made the login keyring.
        if (!wait_for(m_dir.file("data/keyrings/login.keyring")))
            return fail(why, "gnome-keyring-daemon cannot start (Debian's gnome-keyring package)");
        return true;
    }

private:
    static bool fail(std::string* why, const char* text) {
        if (why) *why = text;
        return false;
    }

    bool wait_for(const std::string& path) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        struct stat st {};
        while (std::chrono::steady_clock::now() < until) {
            if (::stat(path.c_str(), &st) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    pid_t spawn(const std::vector<std::string>& args, const std::string& input, const std::string& address) {
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return -1;
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) _exit(127);
            ::dup2(in[0], 0);
            const int out = ::open(m_dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::setenv("HOME", m_dir.path.c_str(), 1);
            ::setenv("XDG_DATA_HOME", m_dir.file("data").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", m_dir.path.c_str(), 1);
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            _exit(127);
        }
        ::close(in[0]);
        if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0) {
        }
        ::close(in[1]);
        return pid;
    }

    TempDir m_dir;
    std::optional<std::string> m_old_address;
    pid_t m_bus = 0;
    pid_t m_keyring = 0;
};

}  // namespace testing_support
