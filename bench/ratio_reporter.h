#pragma once
// The console reporter of the benchmarks that also keeps each benchmark's time per
// iteration, so that a run can print its ratios against the baselines at the end.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerIteration;
    std::map<std::string, double> cpuNsPerIteration;  // the time of the core that ran it
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With repetitions, the median stands for the benchmark.
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration ? !nsPerIteration.count(r.run_name.function_name)
                                                : r.aggregate_name == "median") {
                nsPerIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
                cpuNsPerIteration[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// Prints ours / baseline against the target.
    void printRatio(const char *ours, const char *baseline, double target)
    {
        const double r = nsPerIteration[ours] / nsPerIteration[baseline];
        std::printf("%-22s %.2fx %s (target <= %.2f) %s\n", ours, r, baseline, target, r <= target ? "ok" : "OVER TARGET");
    }
};
