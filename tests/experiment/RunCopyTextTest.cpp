#include "RunCopyText.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

const RunCopyHeader header { "Number of times", "Front or Back", "Number of change" };

// A spreadsheet reads the columns by position: swapped fields or a lost line end would put the
// balances under the faces or run two tosses into one row.
TEST(RunCopyText, HeaderThenOneLinePerTossInTableOrder)
{
    const std::vector<TossCaptions> tosses { { 1, "表", "1" }, { 2, "裏", "0" },
        { 3, "裏", "-1" } };
    EXPECT_EQ(runCopyText(header, tosses),
        "Number of times\tFront or Back\tNumber of change\n"
        "1\t表\t1\n"
        "2\t裏\t0\n"
        "3\t裏\t-1\n");
}

TEST(RunCopyText, NoTossesGiveTheHeaderAlone)
{
    EXPECT_EQ(runCopyText(header, {}), "Number of times\tFront or Back\tNumber of change\n");
}

// The toss number is the column's own, not the line's position, and the captions pass through
// byte for byte.
TEST(RunCopyText, CopiesTheCaptionsAsGiven)
{
    const RunCopyHeader japanese { "回数", "表か裏", "おつりの数" };
    EXPECT_EQ(runCopyText(japanese, { { 100, "裏", "-100" } }),
        "回数\t表か裏\tおつりの数\n100\t裏\t-100\n");
}

} // namespace
