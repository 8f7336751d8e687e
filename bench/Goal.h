#pragma once

// How every benchmark judges its goals, in the same words everywhere, so that tools/bench.sh can
// count them.
//
// A timing goal compares the program with a peer doing the same work (an empty Qt window, a bare
// open/write/fsync/close, cupsfilter), or states a rate. Times on a shared machine spread widely
// from one run to the next, and slowly drift with the machine's other work, so one ratio of two
// medians says little. The figures are therefore taken in pairs: the program and its peer run
// one right after the other, the one that goes first alternating from pair to pair (pairedRuns),
// and each pair gives one ratio, program time over peer time, that both sides measured under the
// same conditions. A rate goal takes repeated runs of the program alone, each giving one rate.
//
// The figure shown is the median of those ratios (or rates), with a 95 % confidence interval for
// that median: the distribution-free one from the order statistics (the interval of the sign
// test), which needs no assumption about the shape of the spread and no random resampling, so
// the same figures always give the same verdict. With n values sorted, it runs from the k-th to
// the (n+1-k)-th, k the largest rank such that fewer than k values lie below the true median with
// probability at most 2.5 % (binomial, n, ½). Below six values no such rank exists; the interval
// is then the whole range, which covers the median less often than 95 %.
//
// The verdict, for a goal "at most G" (and the mirror for "at least G"):
//   "met"                      the whole interval is at or under G;
//   "NOT MET"                  the whole interval is over G;
//   "within noise (a–b)"       the interval a–b straddles G: these runs cannot tell.
// Only "NOT MET" fails `make bench`. A goal that is not a timing (memory, a count) has no spread
// worth judging and takes goalVerdict(met).
//
// Usage, a paired goal:
//     const bench::Pairs pairs = bench::pairedRuns(9, [&] { return programSeconds(); },
//                                                  [&] { return peerSeconds(); });
//     bench::printGoal("report of 30000 records / cupsfilter", pairs.ratios(), bench::atMost(1));

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

inline const char* goalVerdict(bool met)
{
    return met ? "met" : "NOT MET";
}

namespace bench {

// The median of a set of figures and the 95 % interval for it (see above).
struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
    int count = 0;
};

inline double medianOfSorted(const std::vector<double>& sorted)
{
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const int n = int(values.size());
    // The largest k with P(X <= k - 1) <= 2.5 %, X binomial (n, ½); at least 1.
    int k = 1;
    double probability = 1;
    for (int i = 0; i < n; ++i)
        probability /= 2; // P(X = 0)
    double below = probability;
    for (int i = 1; i < n && below <= 0.025; ++i) {
        k = i;
        probability = probability * (n - i + 1) / i; // P(X = i)
        below += probability;
    }
    return {medianOfSorted(values), values[size_t(k - 1)], values[size_t(n - k)], n};
}

struct Goal {
    bool atMost; // "at most limit" when true, "at least limit" when false
    double limit;
};

inline Goal atMost(double limit)
{
    return {true, limit};
}

inline Goal atLeast(double limit)
{
    return {false, limit};
}

inline std::string interval(const Spread& spread, int decimals = 2)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f–%.*f", decimals, spread.low, decimals, spread.high);
    return text;
}

inline std::string verdict(const Spread& spread, Goal goal, int decimals = 2)
{
    const bool wholeMeets = goal.atMost ? spread.high <= goal.limit : spread.low >= goal.limit;
    const bool wholeMisses = goal.atMost ? spread.low > goal.limit : spread.high < goal.limit;
    if (wholeMeets)
        return "met";
    if (wholeMisses)
        return "NOT MET";
    return "within noise (" + interval(spread, decimals) + ")";
}

// One goal line: "WHAT: MEDIAN (95 % interval LOW–HIGH of N; goal <= LIMIT): VERDICT".
inline void printGoal(const char* what, const Spread& spread, Goal goal, int decimals = 2)
{
    std::printf("%s: %.*f (95 %% interval %s of %d; goal %s %.*f): %s\n", what, decimals,
                spread.median, interval(spread, decimals).c_str(), spread.count,
                goal.atMost ? "<=" : ">=", decimals, goal.limit,
                verdict(spread, goal, decimals).c_str());
}

// The times of a paired comparison, in seconds, pair by pair.
struct Pairs {
    std::vector<double> program;
    std::vector<double> peer;

    // Program time over peer time, one ratio per pair.
    Spread ratios() const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < program.size(); ++i)
            ratios.push_back(program[i] / peer[i]);
        return spreadOf(std::move(ratios));
    }
    Spread programTimes() const { return spreadOf(program); }
    Spread peerTimes() const { return spreadOf(peer); }
};

// Runs `program` and `peer` (each returns the seconds one run took) `count` times each, in
// pairs, the program first in even pairs and the peer first in odd ones.
template <typename Program, typename Peer>
Pairs pairedRuns(int count, Program program, Peer peer)
{
    Pairs pairs;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            pairs.program.push_back(program());
            pairs.peer.push_back(peer());
        } else {
            pairs.peer.push_back(peer());
            pairs.program.push_back(program());
        }
    }
    return pairs;
}

} // namespace bench
