// Start-up to the first drawn frame: `ludo --frames 1` (the first scene drawn once in its window,
// then quit) against bare_sdl (a window cleared and shown once), each run as a new process and
// timed from spawn to exit. BM_StartupSideBySide alternates the two in every iteration, so both
// see the same machine load; its counters give both times and ludo's ratio to the bare program.
//
// Needs an X server: the one in DISPLAY, else an Xvfb of its own (xvfb from scripts/setup).
// Sound goes to SDL's dummy driver.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// An Xvfb for the whole run when there is no display.
class Display {
public:
    static bool ready() {
        static Display display;
        return display.m_ok;
    }
    ~Display() {
        if (m_xvfb > 0) {
            kill(m_xvfb, SIGTERM);
            waitpid(m_xvfb, nullptr, 0);
        }
    }

private:
    Display() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (std::getenv("DISPLAY")) {
            m_ok = true;
            return;
        }
        for (int n = 80; n < 100 && !m_ok; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::string name = ":" + std::to_string(n);
            std::vector<std::string> args{"Xvfb", name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
            m_xvfb = spawn(args, /*quiet=*/true);
            if (m_xvfb <= 0) return;
            setenv("DISPLAY", name.c_str(), 1);
            // Ready once its socket is there.
            for (int i = 0; i < 100 && !m_ok; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                m_ok = std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n));
            }
        }
    }

public:
    static pid_t spawn(const std::vector<std::string>& args, bool quiet) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (quiet) {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

private:
    pid_t m_xvfb = -1;
    bool m_ok = false;
};

// Seconds from spawn to exit, or a negative number when the program failed.
double run(const std::vector<std::string>& args) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = Display::spawn(args, true);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

const std::string kData = (std::filesystem::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()))).string();
const std::vector<std::string> kLudo{LUDO_BINARY, "--frames", "1", "--data-dir", kData, "--fresh"};
const std::vector<std::string> kBare{BARE_SDL_BINARY};

void measure(benchmark::State& state, const std::vector<std::string>& args) {
    if (!Display::ready()) {
        state.SkipWithError("no X server (install xvfb)");
        return;
    }
    for (auto _ : state) {
        double s = run(args);
        if (s < 0) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_StartupBareSdl(benchmark::State& state) { measure(state, kBare); }
void BM_StartupLudo(benchmark::State& state) { measure(state, kLudo); }

void BM_StartupSideBySide(benchmark::State& state) {
    if (!Display::ready()) {
        state.SkipWithError("no X server (install xvfb)");
        return;
    }
    double bare = 0, ludo = 0;
    for (auto _ : state) {
        double b = run(kBare), l = run(kLudo);
        if (b < 0 || l < 0) {
            state.SkipWithError("a program failed to start");
            return;
        }
        bare += b;
        ludo += l;
        state.SetIterationTime(l);
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bare / n * 1000;
    state.counters["ludo_ms"] = ludo / n * 1000;
    state.counters["ratio"] = bare > 0 ? ludo / bare : 0;
}

}  // namespace

BENCHMARK(BM_StartupBareSdl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupLudo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
