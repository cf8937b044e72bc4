// Settings store costs: a durable set (one WAL commit) and a read from memory.
// Goal: a durable SetInt under 50 us at the median (p50_us); GetInt a map lookup.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temp folder, removed afterwards.
struct TempStore {
    dog::Console console;
    fs::path dir;
    std::unique_ptr<dog::SettingsStore> store;

    TempStore() {
        std::string templ = (fs::temp_directory_path() / "dogsim-bench-XXXXXX").string();
        dir = mkdtemp(templ.data());
        console.SetStderr(false);
        store = std::make_unique<dog::SettingsStore>(console, dir / "settings.db");
    }
    ~TempStore() {
        store.reset();
        fs::remove_all(dir);
    }
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        keys.push_back(fmt::format("setting.{}", i));
    }
    return keys;
}

// Each set changes the value so it is really written; per-call times give the percentiles.
void BM_SetIntDurable(benchmark::State& state) {
    TempStore t;
    const std::vector<std::string> keys = Keys(64);
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        t.store->SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        ++i;
    }
    if (!t.store->persistent()) {
        state.SkipWithError("the store fell back to memory");
        return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_SetIntDurable);

void BM_SetIntUnchanged(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) {
        t.store->SetInt("setting.same", 7);
    }
}
BENCHMARK(BM_SetIntUnchanged);

void BM_GetInt(benchmark::State& state) {
    TempStore t;
    const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
    for (std::size_t k = 0; k < keys.size(); ++k) {
        t.store->SetInt(keys[k], static_cast<int>(k));
    }
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.store->GetInt(keys[k]));
        k = (k + 1) % keys.size();
    }
}
BENCHMARK(BM_GetInt)->Arg(16)->Arg(1024);

void BM_Save(benchmark::State& state) {
    TempStore t;
    int i = 0;
    for (auto _ : state) {
        t.store->SetInt("setting.saved", ++i);
        t.store->Save();
    }
}
BENCHMARK(BM_Save);

}  // namespace
