// Soak: a million frames of free roam with the dog steered at random by a seeded input script.
// Reports frame time and peak memory over the first and the last stretch of frames (both
// should be flat) and the console error lines (should be none). Run by hand:
//   build/release/bench/SoakBench                     (a million frames, a few minutes)
//   SOAK_FRAMES=100000 build/release/bench/SoakBench  (a quick look)
// Last measured (release, loaded 15-core machine): 1,000,000 frames in 5.5 s, 0.010 ms a frame
// over the first 10,000 frames and 0.005 ms over the last, no error lines. Peak RSS 14.8 MiB
// at the start, 21.7 MiB at the end: the audio system's record of plays for tests (capped at
// 100,000, about 32 plays per 1,000 frames) fills until about 3 million frames; over 6 million
// frames the peak is 28.7 MiB at the half way mark and still 28.7 MiB at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "app/App.h"
#include "app/PlayScript.h"
#include "app/ScriptRunner.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Audio.h"

namespace dog {
namespace {

// Into free roam as a player gets there; the tutorial is marked done in the store, since it
// is not what this measures.
constexpr const char* kToFreeRoam = R"(start Firstloading
wait-until scene MainMenu within 5
tap Canvas/Play
wait-until scene DogSelection within 1
tap Canvas/Play
wait-until scene ModeSelection within 1
tap Canvas/FreeRoam
wait-until scene MainScene within 60
wait 30
tap HUD/LevelStartInstruction/OK
)";

// One stretch of `frames` frames: the stick held at random for 0.2..3 s at a time, sprinting
// now and then.
std::string SteeringScript(std::mt19937& rng, long frames, int fps) {
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f), hold(0.2f, 3.0f);
    std::bernoulli_distribution sprint(0.2);
    std::ostringstream s;
    double left = static_cast<double>(frames) / fps;
    while (left > 1e-9) {
        const double wait = std::min<double>(hold(rng), left);
        left -= wait;
        s << fmt::format("touch axis Horizontal {:.3f}\ntouch axis Vertical {:.3f}\n", axis(rng),
                         axis(rng));
        s << (sprint(rng) ? "touch hold Sprint\n" : "touch release Sprint\n");
        s << fmt::format("wait {:.4f}\n", wait);
    }
    s << "expect scene MainScene\n";
    return s.str();
}

long PeakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int ErrorLines(const Console& c) {
    int n = 0;
    for (const LogLine& l : c.Captured()) n += l.level == LogLevel::Error;
    return n;
}

void BM_FreeRoamSoak(benchmark::State& state) {
    const char* env = std::getenv("SOAK_FRAMES");
    const long total = env ? std::max(std::atol(env), 20'000L) : 1'000'000L;
    constexpr long kStretch = 10'000;
    for (auto _ : state) {
        AppOptions o;
        o.consoleToStderr = false;
        o.seed = 7;
        App app(o);
        app.store().SetInt("Tutorial", 1);
        std::ostringstream out, err;
        ScriptRunner runner(app, out, err);
        if (runner.Run(ParsePlayScript(kToFreeRoam, "to-free-roam.play")) != 0) {
            state.SkipWithError(("could not reach free roam: " + err.str() + out.str()).c_str());
            return;
        }
        if (app.world().sceneName() != "MainScene") {
            state.SkipWithError(("free roam did not start: scene " + app.world().sceneName() +
                                 "\n" + err.str() + out.str())
                                    .c_str());
            return;
        }
        const long startFrame = app.world().time().frameCount();
        std::mt19937 rng(20261223);
        double firstMs = 0, lastMs = 0;
        long firstRss = 0, midRss = 0, lastRss = 0;
        for (long done = 0; done < total; done += kStretch) {
            const PlayScript stretch =
                ParsePlayScript(SteeringScript(rng, kStretch, app.options().fps), "soak.play");
            const auto t0 = std::chrono::steady_clock::now();
            const int code = runner.Run(stretch);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count() /
                kStretch;
            if (code != 0) {
                state.SkipWithError(("the soak stopped: " + err.str() + out.str()).c_str());
                return;
            }
            if (done == 0) firstMs = ms, firstRss = PeakRssKiB();
            if (done < total / 2) midRss = PeakRssKiB();
            lastMs = ms, lastRss = PeakRssKiB();
        }
        state.counters["frames"] =
            static_cast<double>(app.world().time().frameCount() - startFrame);
        state.counters["first_frame_ms"] = firstMs;
        state.counters["last_frame_ms"] = lastMs;
        state.counters["first_peak_rss_MiB"] = firstRss / 1024.0;
        state.counters["half_peak_rss_MiB"] = midRss / 1024.0;
        state.counters["last_peak_rss_MiB"] = lastRss / 1024.0;
        // What the engine keeps for tests, each capped: the likely share of any growth above.
        state.counters["console_lines"] = static_cast<double>(app.console().Captured().size());
        state.counters["sounds_kept"] =
            static_cast<double>(app.world().System<AudioSystem>().plays().size());
        state.counters["events_kept"] =
            static_cast<double>(app.world().System<AnalyticsService>().events().size());
        state.counters["error_lines"] = ErrorLines(app.console());
    }
}
BENCHMARK(BM_FreeRoamSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dog
