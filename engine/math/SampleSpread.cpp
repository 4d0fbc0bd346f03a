/*
 * Sorts a private copy of the samples and picks three of them by index, so every figure is a real
 * sample.
 */
#include "engine/math/SampleSpread.h"

#include <algorithm>

namespace ballpoint {

SampleSpread SampleSpread::Of(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    const std::size_t last = samples.size() - 1;
    // For an even count the median is the upper middle one: 4 samples give index 2. With 200
    // samples p99 is index 198; up to 100 samples it is the largest.
    return {samples[samples.size() / 2], samples[std::min(last, samples.size() * 99 / 100)], samples[last]};
}

}  // namespace ballpoint
