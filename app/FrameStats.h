#pragma once
// How long the frames of a headless run took, in constant memory: every frame goes into a fixed
// histogram of log-spaced buckets, so a ten-hour soak costs what a ten-second run costs. A
// quantile comes back as the geometric middle of the bucket that holds it, held to the smallest
// and largest times seen: its relative error is at most half a bucket's width (kRelativeError).
// The fastest and the slowest frame are kept exactly.
//
// Ranks follow the sorted list of times: quantile(q) estimates sorted[floor(count * q)].
#include <array>
#include <cstdint>

namespace hex {

class FrameStats {
public:
    // Buckets cover 0.01 µs to 100 s; times outside fall into the end buckets and are still held
    // to the exact minimum and maximum.
    static constexpr double kLowestMicros = 1e-2;
    static constexpr double kHighestMicros = 1e8;
    // Each bucket is this much wider than the one below it: 1 % apart, so an estimate is within
    // about half a per cent of the true time.
    static constexpr double kBucketRatio = 1.01;
    static constexpr double kRelativeError = 0.005;
    static constexpr int kBuckets = 2315; // ln(kHighestMicros / kLowestMicros) / ln(kBucketRatio), rounded up

    void add(double micros);
    std::uint64_t count() const { return count_; }
    // 0 when nothing was added. q in [0, 1].
    double quantile(double q) const;
    double median() const { return quantile(0.5); }
    double p99() const { return quantile(0.99); }

private:
    static int bucketOf(double micros);

    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t count_ = 0;
    double lowest_ = 0.0, highest_ = 0.0;
};

} // namespace hex
