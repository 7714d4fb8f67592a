#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace lumbra {

// Prints the usual console report and keeps the median real time of each case, by name, so that a
// program can print ratios of cases measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                realTimes_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void printRatio(const std::string& label, const std::string& numerator,
                    const std::string& denominator) const {
        const auto top = realTimes_.find(numerator), bottom = realTimes_.find(denominator);
        if (top == realTimes_.end() || bottom == realTimes_.end()) {
            std::printf("ratio %s: not measured\n", label.c_str());
            return;
        }
        std::printf("ratio %s: %.2f\n", label.c_str(), top->second / bottom->second);
    }

private:
    std::map<std::string, double> realTimes_;
};

}  // namespace lumbra
