// The cost of one settings write (committed and synced, as the game does it) and one read, on a
// real file in a temporary folder. Run with --benchmark_repetitions=N to get the median.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/store/sqlite_store.hpp"

namespace {

namespace fs = std::filesystem;

struct BenchFile {
    BenchFile() {
        std::string pattern = (fs::temp_directory_path() / "ludo-store-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        store = engine::SqliteStore::open(dir + "/settings.db");
        // A file the size of a played-in install.
        for (int i = 0; i < 20; ++i) store->set_string("key" + std::to_string(i), "value" + std::to_string(i));
        store->set_int("Coins", 1000);
        store->set_string("username", "Player4821");
    }
    ~BenchFile() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<engine::SqliteStore> store;
};

void BM_StoreWriteInt(benchmark::State& state) {
    BenchFile file;
    std::int32_t coins = 1000;
    for (auto _ : state) file.store->set_int("Coins", ++coins);
}

void BM_StoreWriteString(benchmark::State& state) {
    BenchFile file;
    int n = 0;
    for (auto _ : state) file.store->set_string("username", "Player" + std::to_string(1000 + (++n % 9000)));
}

void BM_StoreReadInt(benchmark::State& state) {
    BenchFile file;
    for (auto _ : state) benchmark::DoNotOptimize(file.store->get_int("Coins"));
}

void BM_StoreReadString(benchmark::State& state) {
    BenchFile file;
    for (auto _ : state) benchmark::DoNotOptimize(file.store->get_string("username"));
}

// Repetitions report mean, median and spread; the median is the figure we hold to the budget.
BENCHMARK(BM_StoreWriteInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWriteString)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreReadInt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreReadString)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
