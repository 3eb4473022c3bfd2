#pragma once
// The middle of a set of timings (the mean of the two middle ones for an even count); 0 for none.
#include <algorithm>
#include <vector>

namespace quillet::bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace quillet::bench
