#pragma once

#include <vector>

namespace ballpoint {

// The middle, the 99th percentile and the largest of a set of samples (timings, mostly); all
// zero for none.
struct SampleSpread {
    double median = 0;
    double p99 = 0;
    double maximum = 0;

    static SampleSpread Of(std::vector<double> samples);
};

}  // namespace ballpoint
