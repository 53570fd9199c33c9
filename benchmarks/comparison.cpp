/*
 * Registers comparisons with Google Benchmark, times the two sides of each in alternation and
 * prints the medians as Markdown tables. Compare and BeforePrinting fill their lists during static
 * initialisation, before main starts. Race then appends one result for each row that runs, the
 * summaries edit that shared list, and Print goes through it last.
 */
#include "comparison.h"

#include <benchmark/benchmark.h>
#include <hwy/targets.h>
#include <libyuv/cpu_id.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace Kavrel::Bench {
namespace {

struct SRun {
    std::vector<SResult> results;
    std::vector<std::function<void(std::vector<SResult>&)>> summaries;
};

// A function-local static is built on first use. Initialisers in other source files get here
// through BeforePrinting, and the order between files is not fixed, so a plain global might not be
// constructed yet.
SRun& GetRun() {
    static SRun run;
    return run;
}

double TimeOneCall(const std::function<void()>& work, int repeats) {
    work();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        work();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Takes the upper middle for an even count: index 2 of 4, index 12 of 25. The list must not be
    // empty.
    return values[values.size() / 2];
}

void Race(benchmark::State& state, const SComparison& comparison) {
    // The frames are made here, outside the loop, so no round pays for the setup.
    const SContenders contenders = comparison.prepare();
    std::vector<double> ours, peer;
    for ([[maybe_unused]] auto round : state) {
        ours.push_back(TimeOneCall(contenders.ours, comparison.repeats));
        peer.push_back(TimeOneCall(contenders.peer, comparison.repeats));
        // Google Benchmark gets our time alone, which UseManualTime makes it accept; the peer's
        // goes no further than our own result.
        state.SetIterationTime(ours.back());
    }
    const SResult result{comparison.name, comparison.peer, comparison.ceiling,
                         Median(ours),    Median(peer),    contenders.remark};
    state.counters["ratio"] = result.Ratio();
    GetRun().results.push_back(result);
}

/// The table at the end says it all. --benchmark_out still gets every row.
class CQuietReporter : public benchmark::BenchmarkReporter {
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

void Print(const std::vector<SResult>& results) {
    std::string table;
    for (const SResult& result : results) {
        const std::size_t slash = result.name.find('/');
        // A new heading is printed whenever the part before the slash changes, so rows of one
        // table must be adjacent in the list.
        if (table != result.name.substr(0, slash)) {
            table = result.name.substr(0, slash);
            std::printf("\n| %s | peer | ours, ms | peer, ms | ratio | ceiling | |\n|---|---|--:|--:|--:|--:|---|\n",
                        table.c_str());
        }
        const bool missed = result.ceiling != 0 && result.Ratio() > result.ceiling;
        std::printf("| %s | %s | %.3g | %.3g | %.2f | ", result.name.substr(slash + 1).c_str(), result.peer.c_str(),
                    1000 * result.ourSeconds, 1000 * result.peerSeconds, result.Ratio());
        if (result.ceiling != 0) {
            std::printf("%g", result.ceiling);
        }
        std::printf(" | %s%s |\n", missed ? "MISSED " : "", result.remark.c_str());
    }
}

/// OpenCV takes its share of this from OPENCV_CPU_DISABLE, which it reads when it is loaded.
void SwitchOffAvx512() {
    hwy::DisableTargets(HWY_AVX3 | HWY_AVX3_DL);
    libyuv::MaskCpuFlags(~(libyuv::kCpuHasAVX512BW | libyuv::kCpuHasAVX512VL | libyuv::kCpuHasAVX512VBMI));
}

}  // namespace

bool Compare(const SComparison& comparison) {
    benchmark::RegisterBenchmark(comparison.name.c_str(), Race, comparison)
        ->Iterations(comparison.rounds)
        ->UseManualTime();
    return true;
}

bool BeforePrinting(std::function<void(std::vector<SResult>&)> summarise) {
    GetRun().summaries.push_back(std::move(summarise));
    return true;
}

}  // namespace Kavrel::Bench

int main(int argc, char** argv) {
    using namespace Kavrel::Bench;
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so this switch is recognised beside
    // --benchmark_filter and the like.
    if (argc == 2 && std::string_view(argv[1]) == "--no-avx512") {
        SwitchOffAvx512();
    } else if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    cv::setNumThreads(1);

    CQuietReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& summarise : GetRun().summaries) {
        summarise(GetRun().results);
    }
    Print(GetRun().results);
}
