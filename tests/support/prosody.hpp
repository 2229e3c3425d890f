#pragma once
// A Prosody of the test's own on the loopback address: its configuration, data, log and a
// certificate made for the test in a temporary folder, a port of its own, registration open. It
// listens on 127.0.0.1 only and speaks to no other server (no server-to-server, no HTTP).
//
// start() says why when Prosody cannot start (not installed, or it exits): the test then skips
// with that message. The server dies with the test process (a parent-death signal), so a test
// that is killed leaves none behind; the folder goes with the fixture.
//
//   testing_support::Prosody server;
//   if (std::string why; !server.start(&why)) GTEST_SKIP() << why;
//   engine::net::xmpp::Client client(server.settings(), ...);

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/net/xmpp/client.hpp"
#include "support/temp_dir.hpp"
#include "support/test_certificate.hpp"

namespace testing_support {

class Prosody {
public:
    static constexpr const char* kDomain = "localhost";
    static constexpr const char* kRooms = "rooms.localhost";

    struct Options {
        // The certificate the server shows; a self-signed one for kDomain when empty.
        TestCertificate certificate;
        bool registration = true;
        bool encryption = true;  // false: no certificate, no TLS offered
    };

    Prosody() : Prosody(Options{}) {}
    explicit Prosody(Options options) : m_options(std::move(options)), m_dir("ludo-prosody") {
        if (m_options.certificate.cert_pem.empty()) m_options.certificate = make_certificate(kDomain);
    }
    ~Prosody() { stop(); }
    Prosody(const Prosody&) = delete;
    Prosody& operator=(const Prosody&) = delete;

    bool start(std::string* why) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (m_port == 0 || attempt > 0) m_port = free_port();
            write_files();
            if (launch(why)) return true;
        }
        return false;
    }

    // Kills the server (as a crash would) and starts it again on the same port, with its data.
    bool restart(std::string* why) {
        stop();
        return launch(why);
    }

    void stop() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    std::uint16_t port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    const std::string& folder() const { return m_dir.path; }

    // What a client of this server is given: its name, its address on the loopback, and the
    // self-signed certificate allowed for it alone.
    engine::net::xmpp::ServerSettings settings() const {
        engine::net::xmpp::ServerSettings s;
        s.domain = kDomain;
        s.host = "127.0.0.1";
        s.port = m_port;
        s.self_signed_for = kDomain;
        return s;
    }

    std::string log() const {
        std::ifstream in(m_dir.file("prosody.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    static std::uint16_t free_port() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t length = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        ::close(fd);
        return ntohs(a.sin_port);
    }

    static void write_file(const std::string& path, const std::string& text, mode_t mode) {
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
    }

    void write_files() {
        const std::string d = m_dir.path;
        ::mkdir((d + "/data").c_str(), 0700);
        write_file(d + "/cert.pem", m_options.certificate.cert_pem, 0644);
        write_file(d + "/key.pem", m_options.certificate.key_pem, 0600);
        std::ostringstream c;
        c << "pidfile = \"" << d << "/prosody.pid\"\n"
          << "data_path = \"" << d << "/data\"\n"
          << "certificates = \"" << d << "\"\n"
          << "log = { { levels = { min = \"info\" }, to = \"file\", filename = \"" << d << "/prosody.log\" } }\n"
          << "interfaces = { \"127.0.0.1\" }\n"
          << "c2s_ports = { " << m_port << " }\n"
          << "c2s_direct_tls_ports = { }\nlegacy_ssl_ports = { }\ns2s_ports = { }\ncomponent_ports = { }\n"
          << "http_ports = { }\nhttps_ports = { }\n"
          << "modules_enabled = { \"roster\", \"saslauth\", \"tls\", \"disco\", \"register\", \"ping\" }\n"
          << "modules_disabled = { \"s2s\", \"offline\", \"posix\" }\n"
          << "c2s_require_encryption = " << (m_options.encryption ? "true" : "false") << "\n"
          << "allow_unencrypted_plain_auth = " << (m_options.encryption ? "false" : "true") << "\n"
          << "allow_registration = " << (m_options.registration ? "true" : "false") << "\n"
          << "authentication = \"internal_hashed\"\n"
          << "VirtualHost \"" << kDomain << "\"\n";
        if (m_options.encryption) c << "  ssl = { certificate = \"" << d << "/cert.pem\", key = \"" << d << "/key.pem\" }\n";
        c << "Component \"" << kRooms << "\" \"muc\"\n"
          << "  muc_room_cache_size = 2000\n"
          << "  muc_room_default_persistent = false\n";
        write_file(d + "/prosody.cfg.lua", c.str(), 0644);
    }

    bool launch(std::string* why) {
        const std::string config = m_dir.file("prosody.cfg.lua");
        const std::string out = m_dir.file("prosody.out");
        std::rename(m_dir.file("prosody.log").c_str(), m_dir.file("prosody.log.1").c_str());
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) _exit(127);
            std::FILE* f = std::freopen(out.c_str(), "a", stdout);
            (void)f;
            ::dup2(::fileno(stdout), 2);
            ::execlp("prosody", "prosody", "-F", "--config", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_pid < 0) {
            if (why) *why = "prosody cannot start: fork failed";
            return false;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                if (why)
                    *why = WIFEXITED(status) && WEXITSTATUS(status) == 127
                               ? "prosody cannot start: it is not installed (Debian's prosody package)"
                               : "prosody cannot start: it exited (see " + out + "): " + log();
                return false;
            }
            const std::string text = log();
            if (text.find("Failed to open server port") != std::string::npos ||
                text.find("Failed to activate service") != std::string::npos) {
                stop();
                if (why) *why = "prosody cannot start: port " + std::to_string(m_port) + " is taken";
                return false;
            }
            // Listening, and on its own port: the log says so (another program could hold the port).
            if (text.find("Activated service 'c2s' on [127.0.0.1]:" + std::to_string(m_port)) != std::string::npos && accepts())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        stop();
        if (why) *why = "prosody cannot start: it did not listen on 127.0.0.1:" + std::to_string(m_port) + " in 15 s";
        return false;
    }

    bool accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(m_port);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }

    Options m_options;
    TempDir m_dir;
    std::uint16_t m_port = 0;
    pid_t m_pid = 0;
};

}  // namespace testing_support
