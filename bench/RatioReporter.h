#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumbra {

// Each case runs this often, for this long, its repetitions interleaved at random with those of the
// others; the ratios use the median real time. A slow spell of a busy machine then spreads over all cases
// instead of falling on one of a pair.
inline constexpr int kRepetitions = 9;
inline constexpr double kSecondsPerRepetition = 0.1;

// Registers a case that runs `body` once an iteration, repeated and interleaved as above.
inline benchmark::internal::Benchmark* registerRepeated(const std::string& name, std::function<void()> body,
                                                        benchmark::TimeUnit unit = benchmark::kMicrosecond) {
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [body = std::move(body)](benchmark::State& state) {
                                            for (auto _ : state) body();
                                        })
        ->Unit(unit)
        ->MinTime(kSecondsPerRepetition)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

// Prints the usual console report and keeps the median real time of each case and its spread (the
// coefficient of variation over the repetitions), by name, so that a program can print ratios of cases
// measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            Timing& timing = timings_[run.run_name.function_name];
            if (run.aggregate_name == "median") timing.median = run.GetAdjustedRealTime();
            if (run.aggregate_name == "mean") timing.mean = run.GetAdjustedRealTime();
            if (run.aggregate_name == "stddev") timing.stddev = run.GetAdjustedRealTime();
        }
    }

    // The median real time of a case, in its unit; nothing when it was not measured.
    std::optional<double> median(const std::string& name) const {
        const auto found = timings_.find(name);
        if (found == timings_.end() || found->second.median <= 0) return std::nullopt;
        return found->second.median;
    }

    void printRatio(const std::string& label, const std::string& numerator,
                    const std::string& denominator) const {
        const auto top = timings_.find(numerator), bottom = timings_.find(denominator);
        if (top == timings_.end() || bottom == timings_.end() || bottom->second.median <= 0) {
            std::printf("ratio %s: not measured\n", label.c_str());
            return;
        }
        std::printf("ratio %s: %.2f (spread %.0f%% / %.0f%%)\n", label.c_str(),
                    top->second.median / bottom->second.median, top->second.spreadPercent(),
                    bottom->second.spreadPercent());
    }

private:
    struct Timing {
        double median = 0, mean = 0, stddev = 0;
        double spreadPercent() const { return mean > 0 ? 100 * stddev / mean : NAN; }
    };
    std::map<std::string, Timing> timings_;
};

// Runs the registered cases interleaved, unless the command line says otherwise, with the ratio reporter;
// false for a command line that it did not understand.
inline bool runInterleaved(int argc, char** argv, RatioReporter& reporter) {
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}

}  // namespace lumbra
