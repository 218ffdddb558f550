#pragma once
// The goal table printed after the benchmarks: each goal, its baseline, the measured ratio, the allocations
// counted and whether it passes. It reads the results of this run or a Google Benchmark JSON file (so that an
// older binary's run can be put into the same table).
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace nauro::bench {

struct BenchResult {
    double cpuNs = 0.0; // CPU time per iteration
    std::map<std::string, double> counters;
};

// Results by benchmark name ("BM_RoutineResume/1000/0"); the median of repetitions where there are any.
using BenchResults = std::map<std::string, BenchResult>;

// Reads the "benchmarks" of a JSON report written with --benchmark_format=json or --benchmark_out.
bool ReadJsonResults(const std::string& path, BenchResults& out, std::string& error);

// Prints the goal table; returns whether every goal that could be measured passed.
bool PrintGoalTable(const BenchResults& results, std::ostream& out);

} // namespace nauro::bench
