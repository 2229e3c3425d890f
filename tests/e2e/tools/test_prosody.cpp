// A Prosody of a test's own on the loopback (tests/support/prosody.hpp), for the end-to-end
// tests' scripts: `test_prosody PORT_FILE` starts it, writes its port into PORT_FILE and runs
// until SIGTERM or SIGINT, when the server and its folder go. The server dies with this program in
// any case. Exits 2, with the reason, when Prosody cannot start (the test then skips).
#include <signal.h>

#include <fstream>
#include <iostream>

#include "support/prosody.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: test_prosody PORT_FILE\n";
        return 1;
    }
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigprocmask(SIG_BLOCK, &stops, nullptr);

    testing_support::Prosody server;
    std::string why;
    if (!server.start(&why)) {
        std::cerr << why << "\n";
        return 2;
    }
    {
        std::ofstream out(std::string(argv[1]) + ".part");
        out << server.port() << "\n";
    }
    std::rename((std::string(argv[1]) + ".part").c_str(), argv[1]);
    int signal = 0;
    sigwait(&stops, &signal);
    return 0;
}
