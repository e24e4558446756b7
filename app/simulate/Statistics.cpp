/*
 * Sorts its own copy of the values, so callers may pass them in any order and keep theirs
 * unchanged.
 */
#include "app/simulate/Statistics.h"

#include <algorithm>
#include <cmath>

namespace simulate {

double Statistics::Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For 1, 2, 4, 9 the median is (2 + 4) / 2 = 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Statistics::Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    // At q = 1 the position is already the last value, and the clamp keeps the upper neighbour
    // inside the vector. For 1, 2, 4, 9 and q = 0.75 the position is 2.25, giving 4 + 0.25 * 5 =
    // 5.25.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

double Statistics::InterquartileRange(const std::vector<double>& values) {
    return Quantile(values, 0.75) - Quantile(values, 0.25);
}

}  // namespace simulate
