/*
 * Counts frame times in buckets on a log scale and answers quantiles from the counts. add and
 * quantile rely on counts_ summing to count_.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace hex {

int FrameStats::bucketOf(double micros) {
    if (!(micros > kLowestMicros)) return 0; // NaN and negative times too: a clock that stepped back
    const double index = std::log(micros / kLowestMicros) / std::log(kBucketRatio);
    // Capped as a double, since an infinite time has no int value to cast to. 1 µs gives index
    // 462.8 and lands in bucket 462.
    return static_cast<int>(std::min(index, static_cast<double>(kBuckets - 1)));
}

void FrameStats::add(double micros) {
    if (count_ == 0) {
        lowest_ = highest_ = micros;
    } else {
        lowest_ = std::min(lowest_, micros);
        highest_ = std::max(highest_, micros);
    }
    ++counts_[static_cast<std::size_t>(bucketOf(micros))];
    ++count_;
}

double FrameStats::quantile(double q) const {
    if (count_ == 0) return 0.0;
    const auto wanted = static_cast<std::uint64_t>(static_cast<double>(count_) * std::clamp(q, 0.0, 1.0));
    const std::uint64_t rank = std::min(wanted, count_ - 1);
    if (rank == 0) return lowest_;
    if (rank == count_ - 1) return highest_;
    std::uint64_t below = 0;
    int bucket = 0;
    // rank is below count_, so the running sum passes it before the buckets run out.
    while (below + counts_[static_cast<std::size_t>(bucket)] <= rank) {
        below += counts_[static_cast<std::size_t>(bucket)];
        ++bucket;
    }
    const double middle = kLowestMicros * std::pow(kBucketRatio, bucket + 0.5);
    return std::clamp(middle, lowest_, highest_);
}

} // namespace hex
