// The benchmark program's entry: runs the benchmarks as Google Benchmark does, then prints the goal table.
// `--table-from=FILE` prints only the table, from a JSON report (of this or an older binary).
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>

#include "support/BenchTable.h"

namespace {

// Prints as the console reporter does and keeps each result for the table.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Only a reference is kept, so the results map must outlive the reporter. `main` declares the
    // map first for that reason.
    explicit CollectingReporter(nauro::bench::BenchResults& results) : _results(results) {}

    // The base call comes first so the console output stays the usual one. The loop then keeps at
    // most one result per benchmark name. Without repetitions that is the single run. With them it
    // is the median, once it has been reported.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A failed run has no usable time, so it gets no entry in the table's results.
            if (run.error_occurred) continue;
            const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Of the aggregates only the median is kept. Mean, standard deviation and the rest
            // would otherwise overwrite it under the same name.
            if (run.run_type == Run::RT_Aggregate && !isMedian) continue;
            // `run_name` leaves out the aggregate's suffix, so a median and the repetitions it
            // sums up share one key.
            const std::string name = run.run_name.str();
            // The first lookup of a name inserts false, so plain runs pass and each replaces the
            // one before. Once a median is stored, later plain runs of that name are skipped.
            if (_fromMedian[name] && !isMedian) continue;
            nauro::bench::BenchResult r;
            double scale = 1.0;
            switch (run.time_unit) {
                case benchmark::kNanosecond:
                    scale = 1.0;
                    break;
                case benchmark::kMicrosecond:
                    scale = 1e3;
                    break;
                case benchmark::kMillisecond:
                    scale = 1e6;
                    break;
                case benchmark::kSecond:
                    scale = 1e9;
                    break;
            }
            // The adjusted time is per iteration in the run's own unit, so 2.5 in microseconds
            // becomes 2.5 * 1e3 = 2500 ns. Benchmarks registered with different units thus compare
            // directly.
            r.cpuNs = run.GetAdjustedCPUTime() * scale;
            for (const auto& [key, counter] : run.counters)
                r.counters[key] = counter.value;
            _results[name] = r;
            _fromMedian[name] = isMedian;
        }
    }

private:
    nauro::bench::BenchResults& _results;
    std::map<std::string, bool> _fromMedian;
};

} // namespace

int main(int argc, char** argv) {
    const char* kTableFrom = "--table-from=";
    // This scan comes before `Initialize`, so a table request returns without running a benchmark.
    // The first matching argument wins.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kTableFrom, std::strlen(kTableFrom)) != 0) continue;
        nauro::bench::BenchResults results;
        std::string error;
        if (!nauro::bench::ReadJsonResults(argv[i] + std::strlen(kTableFrom), results, error)) {
            std::cerr << "nauro_bench: " << error << "\n";
            // Exit code 2 means the report could not be read, while 1 below means an unknown
            // argument.
            return 2;
        }
        nauro::bench::PrintGoalTable(results, std::cout);
        return 0;
    }
    // `Initialize` removes the flags it knows from `argc` and `argv`, so whatever is left after
    // the program name is reported as unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    nauro::bench::BenchResults results;
    CollectingReporter reporter(results);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    nauro::bench::PrintGoalTable(results, std::cout);
    return 0;
}
