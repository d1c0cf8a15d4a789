/*
 * Checks the seeded generator by its output alone: the helper builds a new generator on every
 * call, so two calls share no state and compare as whole sequences.
 */
#include "RandomSource.h"

#include <gtest/gtest.h>
#include <vector>

using namespace morvane;

namespace {

std::vector<float> draws(float seed, int n)
{
    MersenneRandom random;
    random.reseed(seed);
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back(random.next());
    return values;
}

TEST(MersenneRandom, StaysInsideTheUnitIntervalAndIsFair)
{
    const auto values = draws(37000.125f, 200'000);
    int backs = 0;
    for (float r : values) {
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        backs += r >= 0.5f ? 1 : 0;
    }
    // 200,000 fair tosses land within 1 % of half with overwhelming probability.
    EXPECT_NEAR(backs / 200'000.0, 0.5, 0.01);
}

TEST(MersenneRandom, SameSeedSameSequenceNeighbouringSeedsDiffer)
{
    EXPECT_EQ(draws(100.5f, 50), draws(100.5f, 50));
    // nextafter gives the closest float above 100.5, so rounding the seed before use would make
    // the two sequences equal.
    EXPECT_NE(draws(100.5f, 50), draws(std::nextafter(100.5f, 200.0f), 50));
}

} // namespace
