#pragma once
// Runs the real `ludo` binary (LUDO_BINARY) with arguments, its standard output captured.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct LudoRun {
    int status = -1;
    std::string out;
};

// `args` are shell words we write ourselves; stderr is dropped unless asked for. `prefix` goes
// before the binary (an `env ...` that changes its environment).
inline LudoRun run_ludo(const std::string& args, bool with_stderr = false, const std::string& prefix = "") {
    LudoRun r;
    std::string command = prefix + (prefix.empty() ? "" : " ") + std::string(LUDO_BINARY) + " " + args +
                          (with_stderr ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace testing_support
