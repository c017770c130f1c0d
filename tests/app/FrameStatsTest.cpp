// The headless runner's frame statistics: the median and p99 from the fixed log-spaced histogram
// against the exact quantiles of the sorted times (the list the runner used to keep), on data
// shaped like real frame times and on the awkward edges (one value, all equal, a huge outlier,
// times outside the buckets' range).
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameStats.h"

namespace hex::test {
namespace {

struct TimesCase {
    const char* name;
    // A function rather than the data itself, so the times are built only when the case runs, not
    // when the suite is registered.
    std::function<std::vector<double>()> make;
};

// Takes the list by value because it sorts it. The list must not be empty: size() - 1 would wrap
// around and the read would fall outside it.
double exactQuantile(std::vector<double> times, double q) {
    std::sort(times.begin(), times.end());
    // The rank is size * q cut to a whole number: of 1000 times, q 0.99 picks index 990, the 991st
    // smallest. At q 1 that would be index 1000, one past the end, hence the clamp to 999.
    return times[std::min(times.size() - 1, static_cast<std::size_t>(static_cast<double>(times.size()) * q))];
}

std::vector<double> lognormal(double medianMicros, double spread, int n) {
    // The fixed seed gives the same times on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // The distribution takes the mean of the logarithm, and its median is e to that mean; passing
    // log(medianMicros) therefore centres the times on medianMicros.
    std::lognormal_distribution<double> d(std::log(medianMicros), spread);
    std::vector<double> out;
    for (int i = 0; i < n; ++i)
        out.push_back(d(rng));
    return out;
}

class FrameStatsAccuracy : public ::testing::TestWithParam<TimesCase> {};

TEST_P(FrameStatsAccuracy, MedianAndP99AreWithinHalfAPerCentOfTheExactQuantiles) {
    const std::vector<double> times = GetParam().make();
    FrameStats stats;
    for (double t : times)
        stats.add(t);
    EXPECT_EQ(stats.count(), times.size());
    for (double q : {0.0, 0.5, 0.9, 0.99, 1.0}) {
        const double exact = exactQuantile(times, q);
        // The tolerance grows with the exact value, as the error of log-spaced buckets does; the
        // factor 1.0001 leaves a little room for rounding at the limit.
        EXPECT_NEAR(stats.quantile(q), exact, exact * FrameStats::kRelativeError * 1.0001) << "q " << q;
    }
    EXPECT_DOUBLE_EQ(stats.median(), stats.quantile(0.5));
    EXPECT_DOUBLE_EQ(stats.p99(), stats.quantile(0.99));
}

INSTANTIATE_TEST_SUITE_P(Times, FrameStatsAccuracy,
                         ::testing::Values(TimesCase{"FramesAroundFortyMicrosWithSlowOnes",
                                                     [] { return lognormal(40.0, 0.6, 100000); }},
                                           TimesCase{"UniformFromOneToAThousand",
                                                     [] {
                                                         std::vector<double> v;
                                                         for (int i = 1; i <= 1000; ++i)
                                                             v.push_back(i);
                                                         return v;
                                                     }},
                                           TimesCase{"OneFrame", [] { return std::vector<double>{123.456}; }},
                                           TimesCase{"AllEqual",
                                                     [] { return std::vector<double>(5000, 16666.7); }},
                                           TimesCase{"OneHugeOutlier",
                                                     [] {
                                                         std::vector<double> v(999, 50.0);
                                                         // One outlier in 1000 must not move p99: index 990
                                                         // still holds 50, and only q 1 reaches 5e6.
                                                         v.push_back(5e6);
                                                         return v;
                                                     }},
                                           TimesCase{"TwoClusters",
                                                     [] {
                                                         std::vector<double> v(900, 30.0);
                                                         // With 900 low times, q 0.9 lands on index 900, the
                                                         // first 4000; a rank one too low would give 30 and
                                                         // fail.
                                                         v.insert(v.end(), 100, 4000.0);
                                                         return v;
                                                     }}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(FrameStats, NoFramesGiveZero) {
    const FrameStats stats;
    EXPECT_EQ(stats.median(), 0.0);
    EXPECT_EQ(stats.p99(), 0.0);
}

TEST(FrameStats, TheFastestAndSlowestFramesAreExactEvenOutsideTheBuckets) {
    FrameStats stats;
    // Log-spaced buckets cannot hold 0, which has no logarithm, so the two ends are compared
    // without any tolerance.
    for (double t : {0.0, 0.001, 40.0, 2e8, 5e8})
        stats.add(t);
    EXPECT_EQ(stats.quantile(0.0), 0.0);
    EXPECT_EQ(stats.quantile(1.0), 5e8);
}

TEST(FrameStats, TheBucketsReachTheTopOfTheirRange) {
    // Each bucket is kBucketRatio times as wide as the one before, so kBuckets steps up from the
    // lowest edge must reach the highest.
    EXPECT_GE(FrameStats::kLowestMicros * std::pow(FrameStats::kBucketRatio, FrameStats::kBuckets),
              FrameStats::kHighestMicros);
    // A bucket's edges lie a factor sqrt(ratio) from its geometric middle, which bounds the
    // relative error: a ratio of 1.01, for example, would give just under 0.005.
    EXPECT_LE(std::sqrt(FrameStats::kBucketRatio) - 1.0, FrameStats::kRelativeError);
}

} // namespace
} // namespace hex::test
