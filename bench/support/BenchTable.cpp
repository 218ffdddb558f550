/*
 * Turns a Google Benchmark JSON report into a table of performance goals with a verdict for each.
 * ReadJsonResults fills a map from benchmark name to CPU time in nanoseconds and counters;
 * PrintGoalTable then runs each goal's stored functions over that map and compares the outcome
 * with a ratio or an absolute limit. Lookups return an empty optional when a benchmark or counter
 * is absent, and that emptiness travels up to the table as "not run" instead of failing. Goals are
 * tied to benchmarks only by name strings, which must match the report exactly.
 */
#include "support/BenchTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace nauro::bench {
namespace {

// An unrecognised unit falls through as nanoseconds; 2.5 with "ms" becomes 2,500,000.
double ToNs(double value, const std::string& unit) {
    if (unit == "us") return value * 1e3;
    if (unit == "ms") return value * 1e6;
    if (unit == "s") return value * 1e9;
    return value;
}

// One goal. The measured and baseline figures are CPU nanoseconds per unit of work; a goal without a baseline
// compares the measured figure with `limit` nanoseconds.
struct Goal {
    std::string name;
    std::string baselineText;
    std::function<std::optional<double>(const BenchResults&)> measured;
    std::function<std::optional<double>(const BenchResults&)> baseline; // empty: absolute limit
    // With a baseline this is the highest allowed ratio. Without one it is an absolute figure in
    // nanoseconds or megabytes, where a negative value means shown only and 1e17 or more means
    // that time is not judged, only allocations.
    double limit;
    std::string allocBench; // the benchmark whose allocation counter must be zero ("" if none)
    std::string allocCounter;
    bool megabytes = false; // the figures are megabytes, not nanoseconds
};

// `perUnits` is the amount of work in one iteration: a ray benchmark casts 500 rays per iteration,
// so 50,000 ns becomes 100 ns per ray.
std::optional<double> Time(const BenchResults& r, const std::string& name, double perUnits = 1.0) {
    const auto it = r.find(name);
    if (it == r.end()) return std::nullopt;
    return it->second.cpuNs / perUnits;
}

// The cost of `units` of work: a run with them less a run without them.
std::optional<double> Delta(const BenchResults& r, const std::string& with, const std::string& without, double units) {
    const auto a = Time(r, with), b = Time(r, without);
    if (!a || !b) return std::nullopt;
    // Subtracting removes the cost both runs share: 12,000 ns with 1,000 units and 2,000 ns
    // without give 10 ns per unit.
    return (*a - *b) / units;
}

// The value comes back in the counter's own unit, so the caller converts it if the table needs
// nanoseconds.
std::optional<double> Counter(const BenchResults& r, const std::string& bench, const std::string& counter) {
    const auto it = r.find(bench);
    if (it == r.end()) return std::nullopt;
    const auto c = it->second.counters.find(counter);
    if (c == it->second.counters.end()) return std::nullopt;
    return c->second;
}

// The name is captured by value because the returned function is kept in a Goal and runs long
// after this call has ended.
auto Bench(std::string name, double perUnits = 1.0) {
    return [name, perUnits](const BenchResults& r) { return Time(r, name, perUnits); };
}

// The order here is the order of the table's rows. Names include the arguments and, for benchmarks
// with a fixed count, the "/iterations:N" suffix, so changing a count at its registration means
// changing it here too.
std::vector<Goal> Goals() {
    std::vector<Goal> goals;
    goals.push_back({"battle frame, beam hits included",
                     "0 allocs",
                     Bench("BM_BattleFrame"),
                     {},
                     1e18,
                     "BM_BattleFrame",
                     "allocs/frame"});
    goals.push_back(
        {"stress frame < 0.3 ms", "300 us", Bench("BM_StressFrame"), {}, 300e3, "BM_StressFrame", "allocs/frame"});
    goals.push_back({"stress frame, shooters and pooled shots < 0.3 ms",
                     "300 us",
                     Bench("BM_StressShootersFrame"),
                     {},
                     300e3,
                     "BM_StressShootersFrame",
                     "allocs/frame"});
    goals.push_back({"shooter stress frame <= 1.2x stress frame", "stress frame", Bench("BM_StressShootersFrame"),
                     Bench("BM_StressFrame"), 1.2, "BM_StressShootersFrame", "allocs/frame"});
    goals.push_back({"1,000 ghosts <= 12x 100 ghosts", "100 ghosts", Bench("BM_GhostsFrame/1000"),
                     Bench("BM_GhostsFrame/100"), 12.0, "BM_GhostsFrame/1000", "allocs/frame"});
    goals.push_back(
        {"routine resume <= 2x indirect call", "std::function call",
         [](const BenchResults& r) { return Delta(r, "BM_RoutineResume/1000/0", "BM_RoutineResume/0/0", 1000.0); },
         Bench("BM_BaselineIndirectCall", 1000.0), 2.0, "BM_RoutineResume/1000/0", "allocs/frame"});
    for (const char* n : {"1", "10", "100"}) {
        // Both sides are divided by the handler count, which cancels in the ratio but makes the
        // printed figures per handler.
        const double handlers = std::stod(n);
        goals.push_back({std::string("event raise, ") + n + " handler(s) <= 1.2x", "direct calls",
                         Bench(std::string("BM_EventRaise/") + n, handlers),
                         Bench(std::string("BM_BaselineFunctionCalls/") + n, handlers), 1.2,
                         std::string("BM_EventRaise/") + n, "allocs/raise"});
    }
    goals.push_back({"tween tick, local move <= 1.2x", "inline maths (Ref)", Bench("BM_Tween500LocalMoves"),
                     Bench("BM_InlineRef500LocalMoves"), 1.2, "BM_Tween500LocalMoves", "allocs/frame"});
    // Both tween goals compare with the hand-written loop that holds its transforms as game code must: by Ref.
    goals.push_back({"tween tick, world move <= 1.2x", "inline maths (Ref)", Bench("BM_Tween500WorldMoves"),
                     Bench("BM_InlineRef500WorldMoves"), 1.2, "BM_Tween500WorldMoves", "allocs/frame"});
    struct RayScene {
        const char* label;
        const char* suffix;
    };
    for (const RayScene scene : {RayScene{"boxes+spheres", ""}, RayScene{"boxes+capsules", "Capsules"}}) {
        for (const char* n : {"100", "1000"}) {
            // The suffix goes between the base name and the argument, giving
            // BM_RaycastEngineCapsules/1000 or, for the empty suffix, BM_RaycastEngine/1000.
            const std::string arg = std::string(scene.suffix) + "/" + n;
            goals.push_back({std::string("ray cast, ") + n + " " + scene.label + " <= 1.1x", "Bullet rayTest",
                             Bench("BM_RaycastEngine" + arg, 500.0), Bench("BM_RaycastBullet" + arg, 500.0), 1.1,
                             "BM_RaycastEngine" + arg, "allocs/query"});
        }
    }
    goals.push_back({"disabled components cost nothing (10,000) <= 1.1x", "empty frame",
                     Bench("BM_FrameDisabled/10000"), Bench("BM_FrameDisabled/0"), 1.1, "BM_FrameDisabled/10000",
                     "allocs/frame"});
    goals.push_back({"behaviour graphs <= 1.5x hand-written switch", "hand-written switch", Bench("BM_BehaviourGraphs"),
                     Bench("BM_BaselineHandWrittenSwitch"), 1.5, "BM_BehaviourGraphs", "allocs/frame"});
    // The whole game: at least 2,000x real time, that is at most 0.5 ms of CPU time per game second.
    goals.push_back(
        {"whole game >= 2,000x real time",
         "0.5 ms/game s",
         [](const BenchResults& r) { return Counter(r, "BM_PlaythroughWholeGame/iterations:2", "cpu_ns/game_s"); },
         {},
         0.5e6,
         "",
         ""});
    goals.push_back(
        {"whole game peak memory (nauroar play) < 100 MB",
         "100 MB",
         [](const BenchResults& r) { return Counter(r, "BM_PlaythroughWholeGame/iterations:2", "peak_MB"); },
         {},
         100.0,
         "",
         "",
         true});
    // Figures without a limit, shown for comparison.
    goals.push_back({"scene load (Main)", "-", Bench("BM_SceneLoadMain/iterations:20"), {}, -1.0, "", ""});
    goals.push_back({"playthrough frame (Episode 0)",
                     "-",
                     [](const BenchResults& r) -> std::optional<double> {
                         const auto us = Counter(r, "BM_PlaythroughBattleTesting/iterations:5", "us/frame");
                         if (!us) return std::nullopt;
                         // FormatNs expects nanoseconds and the counter is in microseconds: 250
                         // becomes 250,000 and prints as "250.0 us".
                         return *us * 1e3;
                     },
                     {},
                     -1.0,
                     "",
                     ""});
    return goals;
}

std::string Format(double v, int precision) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, v);
    return buffer;
}

// The unit is chosen before rounding, so 999.96 prints as "1000.0 ns" and not as microseconds.
std::string FormatNs(double ns) {
    if (ns >= 1e6) return Format(ns / 1e6, 2) + " ms";
    if (ns >= 1e3) return Format(ns / 1e3, 1) + " us";
    return Format(ns, 1) + " ns";
}

std::string FormatFigure(double v, bool megabytes) { return megabytes ? Format(v, 1) + " MB" : FormatNs(v); }

// Text already at or over the width is returned whole, so an overlong goal name shifts the rest of
// its row instead of being cut.
std::string Pad(std::string s, size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

} // namespace

// Both failure returns come before the first write to `out`. On success, entries are added to what
// the map already holds, replacing those of the same name.
bool ReadJsonResults(const std::string& path, BenchResults& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // Google Benchmark writes NaN and infinity bare (a coefficient of variation over zeros): not JSON.
    for (const char* bare : {"-nan", "nan", "-inf", "inf", "NaN", "-Infinity", "Infinity"}) {
        // The colon and space tie the match to a value directly after its key, so a quoted name
        // that merely contains "nan" or "inf" is left alone.
        const std::string token = std::string(": ") + bare;
        // The search resumes at the replaced spot; ": null" matches none of the tokens, so the
        // loop moves on and ends.
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
            text.replace(at, token.size(), ": null");
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // turns into an error message.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.contains("benchmarks") || !j["benchmarks"].is_array()) {
        error = path + " is not a Google Benchmark JSON report";
        return false;
    }
    // Counters sit beside the library's own numeric fields in each entry, so these names are
    // filtered out and every other number is taken as a counter.
    static const std::vector<std::string> kNotCounters = {"family_index", "per_family_instance_index",
                                                          "repetitions",  "repetition_index",
                                                          "threads",      "iterations",
                                                          "real_time",    "cpu_time"};
    // Remembers which results came from a median. With repetitions the median replaces the single
    // runs and no later single run overwrites it; without a median the last single run stands.
    std::map<std::string, bool> fromMedian;
    for (const auto& b : j["benchmarks"]) {
        if (!b.contains("run_name") || !b.contains("cpu_time")) continue;
        // An aggregate's "name" carries a suffix such as "_median", while "run_name" is shared
        // with the single runs, so both land under the key the goals use.
        const std::string name = b["run_name"].get<std::string>();
        const std::string aggregate = b.value("aggregate_name", "");
        const bool isMedian = aggregate == "median";
        if (!aggregate.empty() && !isMedian) continue;
        if (fromMedian[name] && !isMedian) continue;
        BenchResult r;
        r.cpuNs = ToNs(b["cpu_time"].get<double>(), b.value("time_unit", "ns"));
        for (const auto& [key, value] : b.items())
            if (value.is_number() && std::find(kNotCounters.begin(), kNotCounters.end(), key) == kNotCounters.end())
                r.counters[key] = value.get<double>();
        out[name] = r;
        fromMedian[name] = isMedian;
    }
    return true;
}

// Returns false only if a goal that was measured fails; goals marked "not run" leave the result
// true, so a partial benchmark run can still pass.
bool PrintGoalTable(const BenchResults& results, std::ostream& out) {
    const size_t w0 = 52, w1 = 20, w2 = 12, w3 = 12, w4 = 9, w5 = 8, w6 = 10;
    out << "\n"
        << Pad("goal", w0) << Pad("baseline", w1) << Pad("base", w2) << Pad("measured", w3) << Pad("ratio", w4)
        << Pad("limit", w5) << Pad("allocs", w6) << "result\n";
    out << std::string(w0 + w1 + w2 + w3 + w4 + w5 + w6 + 6, '-') << "\n";
    bool allPassed = true;
    for (const Goal& g : Goals()) {
        const auto measured = g.measured(results);
        // Without a baseline function the limit stands in, so that only a missing measurement can
        // make such a goal "not run".
        const auto baseline = g.baseline ? g.baseline(results) : std::optional<double>(g.limit);
        std::optional<double> allocs;
        if (!g.allocBench.empty()) allocs = Counter(results, g.allocBench, g.allocCounter);
        std::string ratioText = "-", limitText = "-", result;
        bool pass = true;
        if (!measured || !baseline) {
            result = "not run";
        } else {
            if (g.baseline) {
                // A baseline of 100 ns and a measured 115 ns give 1.15, which passes a limit of
                // 1.2 and fails one of 1.1.
                const double ratio = *measured / *baseline;
                ratioText = Format(ratio, 2) + "x";
                limitText = Format(g.limit, 1) + "x";
                pass = ratio <= g.limit;
            } else if (g.limit < 0.0) {
                // shown only
            } else if (g.limit < 1e17) {
                ratioText = Format(*measured / g.limit, 2) + "x";
                limitText = "1.0x";
                pass = *measured <= g.limit;
            }
            // Any allocation fails the goal even when its time is within the limit, while an
            // absent counter shows "-" and does not count against it.
            if (allocs && *allocs > 0.0) pass = false;
            result = g.limit < 0.0 ? "info" : pass ? "pass" : "FAIL";
            allPassed &= pass;
        }
        out << Pad(g.name, w0) << Pad(g.baselineText, w1)
            << Pad(g.baseline ? (baseline ? FormatFigure(*baseline, g.megabytes) : "-")
                              : (g.limit >= 0.0 && g.limit < 1e17 ? FormatFigure(g.limit, g.megabytes) : "-"),
                   w2)
            << Pad(measured ? FormatFigure(*measured, g.megabytes) : "-", w3) << Pad(ratioText, w4)
            << Pad(limitText, w5) << Pad(allocs ? Format(*allocs, 3) : "-", w6) << result << "\n";
    }
    // This line is informational, does not affect the return value, and is left out when the
    // playthrough benchmark was not run.
    if (const auto syncs = Counter(results, "BM_PlaythroughBattleTesting/iterations:5", "syncs/run"))
        out << "save store: " << Format(*syncs, 1) << " fsync/fdatasync calls per playthrough on a fresh save folder\n";
    out << "(times are CPU time per unit of work: per frame, per routine, per handler, per query)\n";
    return allPassed;
}

} // namespace nauro::bench
