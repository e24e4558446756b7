// Statistics: the few order statistics the balance tools quote over a level's runs.
#pragma once
#include <vector>

namespace simulate {

class Statistics {
public:
    // 0 for no values.
    static double Median(std::vector<double> values);
    // The q-quantile (0..1), interpolated linearly between the sorted values; 0 for no values.
    static double Quantile(std::vector<double> values, double q);
    // The third quartile less the first: the middle half of the runs lies within it.
    static double InterquartileRange(const std::vector<double>& values);
};

}  // namespace simulate
