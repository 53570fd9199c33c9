// Times mean little from one machine to the next, so every benchmark is a ratio: our work against a peer's, in turns.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Kavrel::Bench {

/// The two sides. They own their data, for example through a shared pointer.
struct SContenders {
    std::function<void()> ours;
    std::function<void()> peer;
    /// Printed with the row.
    std::string remark{};
};

struct SComparison {
    /// "<table>/<row>". Choose rows with --benchmark_filter.
    std::string name;
    std::string peer;
    /// The most that our time should be, as a multiple of the peer's; 0 for none.
    double ceiling = 0;
    /// Called only if the row is run.
    std::function<SContenders()> prepare;
    /// In each round, each side runs once to warm the caches and then `repeats` times on the clock. Medians count.
    int rounds = 25;
    int repeats = 2;
};

/// Adds a row. The result is there to initialise a static.
bool Compare(const SComparison& comparison);

struct SResult {
    std::string name;
    std::string peer;
    double ceiling;
    double ourSeconds;
    double peerSeconds;
    std::string remark;

    double Ratio() const { return ourSeconds / peerSeconds; }
};

/// Lets `summarise` change the rows before they are printed.
bool BeforePrinting(std::function<void(std::vector<SResult>&)> summarise);

}  // namespace Kavrel::Bench
