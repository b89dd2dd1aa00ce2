// The console report of Google Benchmark that also keeps each benchmark's median time per
// iteration, so a benchmark program can print ratios measured side by side in one run.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zg::bench {

class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
                cpuMedians[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Median real time per iteration, in the benchmark's unit, by function name.
    std::map<std::string, double> medians;
    // Median processor time of this process per iteration: the work itself, unlike the real
    // time, which grows when other programs take the processor.
    std::map<std::string, double> cpuMedians;
};

}  // namespace zg::bench
