#pragma once

#include <cstddef>
#include <vector>

namespace mnsx::bench {

// Order statistics of a series of timings (or sizes): nearest-rank percentiles, so a
// reported figure is always one that was measured.
struct Summary {
    std::size_t count = 0;
    double median = 0;
    double p99 = 0;
    double min = 0;
    double max = 0;
    double mean = 0;
};

Summary summarise(std::vector<double> values);

// The nearest-rank percentile p (0 < p <= 1) of sorted values.
double percentile(const std::vector<double>& sorted, double p);

} // namespace mnsx::bench
