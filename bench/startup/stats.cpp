/*
 * Condenses a series of timings into summary figures, sorting its own copy so that percentiles can
 * be read by rank.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mnsx::bench {

double percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    // With 10 values, p = 0.5 gives rank 5, index 4; p = 0.99 gives ceil(9.9) = 10, the largest.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

Summary summarise(std::vector<double> values)
{
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    s.count = values.size();
    s.median = percentile(values, 0.5);
    s.p99 = percentile(values, 0.99);
    s.min = values.front();
    s.max = values.back();
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(s.count);
    return s;
}

} // namespace mnsx::bench
