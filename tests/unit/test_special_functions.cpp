#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/special_functions.hpp"

namespace som {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEulerGamma = 0.5772156649015329;
constexpr double kTwoLogTwo = 1.386294361119891;

double LogGammaOk(double x) {
  int32 fault = -7;
  const double value = LogGamma(x, &fault);
  EXPECT_EQ(fault, 0) << x;
  return value;
}

TEST(LogGamma, ExactZerosAtOneAndTwo) {
  EXPECT_EQ(LogGammaOk(1.0), 0.0);
  EXPECT_EQ(LogGammaOk(2.0), 0.0);
}

TEST(LogGamma, TinyArgumentsReturnMinusLogExactly) {
  for (double x : {1e-17, 1e-100, 1e-300, std::numeric_limits<double>::denorm_min()}) {
    ASSERT_EQ(x + 1.0, 1.0);
    EXPECT_EQ(LogGammaOk(x), -std::log(x)) << x;
  }
}

TEST(LogGamma, ArgumentsOutsideTheDomainGiveZeroAndAFaultCode) {
  struct Case {
    double x;
    int32 fault;
  };
  const Case cases[] = {{0.0, 1},  {-0.0, 1},  {-1.0, 1}, {-kInf, 1},
                        {1e30, 2}, {1e300, 2}, {kInf, 2}};
  for (const Case& c : cases) {
    int32 fault = -7;
    const double value = LogGamma(c.x, &fault);
    EXPECT_EQ(fault, c.fault) << c.x;
    EXPECT_EQ(value, 0.0) << c.x;
    EXPECT_FALSE(std::signbit(value)) << c.x;
  }
  // NaN passes both domain tests and propagates.
  EXPECT_TRUE(std::isnan(LogGammaOk(kNaN)));
}

// AS 245's rational approximations below 12 carry about nine significant digits (relative
// error under 1e-9); the series from 12 on is good to a few units of rounding.
double LogGammaTolerance(double x, double expected) {
  return (x < 12.0 ? 1.5e-9 : 1e-13) * std::fmax(1.0, std::fabs(expected));
}

TEST(LogGamma, AgreesWithTheStandardLibraryOnEveryBranch) {
  // Sample points on both sides of each branch limit (0.5, 1.5, 4, 12) and far beyond.
  const double points[] = {1e-8,   0.01, 0.3, 0.4999, 0.5,  0.75, 1.2,   1.4999, 1.5, 2.5,
                           3.9999, 4.0,  7.3, 11.999, 12.0, 12.5, 100.0, 1234.5, 1e5, 1e29};
  for (double x : points) {
    const double expected = std::lgamma(x);
    EXPECT_NEAR(LogGammaOk(x), expected, LogGammaTolerance(x, expected)) << x;
  }
  // And a dense scan over (0, 40].
  for (int i = 1; i <= 4000; ++i) {
    const double x = i * 0.01;
    const double expected = std::lgamma(x);
    ASSERT_NEAR(LogGammaOk(x), expected, LogGammaTolerance(x, expected)) << x;
  }
}

TEST(LogGamma, AsymptoticCorrectionEndsAbove510000) {
  // The correction is about 1/(12 x), some 1.6e-7 here, far above the rounding of a result
  // near 6.2e6 (about 1e-9): its presence or absence is visible against std::lgamma.
  const double atLimit = 510000.0;
  EXPECT_NEAR(LogGammaOk(atLimit), std::lgamma(atLimit), 1e-8);
  for (double x : {std::nextafter(510000.0, kInf), 510001.0, 2e6}) {
    EXPECT_NEAR(std::lgamma(x) - LogGammaOk(x), 1.0 / (12.0 * x), 1e-8) << x;
  }
}

TEST(Digamma, ExactSumsAtIntegersAndHalfIntegers) {
  EXPECT_EQ(Digamma(1.0), -0.5772156649015329);
  EXPECT_EQ(Digamma(0.5), -0.5772156649015329 - 1.386294361119891);  // empty sum
  EXPECT_EQ(Digamma(2.5), ((1.0 + 1.0 / 3.0) * 2.0 - kEulerGamma) - kTwoLogTwo);
  EXPECT_EQ(Digamma(4.0), ((1.0 + 1.0 / 2.0) + 1.0 / 3.0) - kEulerGamma);
  EXPECT_NEAR(Digamma(2.5), 0.70315664064524318723, 1e-15);
  EXPECT_NEAR(Digamma(4.0), 1.2561176684318004, 1e-15);
  // A million terms summed upward: still within their accumulated rounding.
  EXPECT_NEAR(Digamma(1e6), 13.815510057964190771, 2e-12);
}

TEST(Digamma, PolesGiveTheLargeValue) {
  for (double x : {0.0, -0.0, -1.0, -3.0, -1e9, -2147483648.0}) EXPECT_EQ(Digamma(x), 1e308) << x;
}

TEST(Digamma, NegativeArgumentsAreReflected) {
  // -0.5: the half-integer branch for 0.5, then the reflection adds (nearly exactly) 2.
  EXPECT_NEAR(Digamma(-0.5), (-kEulerGamma - kTwoLogTwo) + 2.0, 1e-15);
  EXPECT_NEAR(Digamma(-0.3), 2.1133097796353987186, 1e-14);
  EXPECT_NEAR(Digamma(-2.7), -1.1153471291406869883, 1e-14);
  EXPECT_NEAR(Digamma(-1e-3), 999.42113819789135457, 1e-11);
}

TEST(Digamma, GeneralBranchRecursUpToTenThenUsesTheSeries) {
  // 9.3 adds the single term 1/9.3 and evaluates the series at 9.3 + 1; 10.3 takes the series
  // directly.
  EXPECT_EQ(Digamma(9.3), Digamma(9.3 + 1.0) - 1.0 / 9.3);
  EXPECT_NEAR(Digamma(9.3), 2.1752885647186924856, 1e-14);
  EXPECT_NEAR(Digamma(10.3), 2.2828154464391225931, 1e-14);
  EXPECT_NEAR(Digamma(0.25), -4.2274535333762654081, 1e-14);
  EXPECT_NEAR(Digamma(1.2), -0.28903989659218829555, 1e-14);
  EXPECT_NEAR(Digamma(37.1), 3.6000793410862581502, 1e-14);
  EXPECT_NEAR(Digamma(1e-3), -1000.5755719318103005, 1e-11);
  EXPECT_NEAR(Digamma(1e6 + 0.25), 13.815510307964284521, 1e-14);
}

TEST(Digamma, ArgumentsBeyondTheInt32RangeTakeTheGeneralBranch) {
  // 3e9 is an integer, but its truncation does not fit 32 bits: no sum of 3e9 terms.
  EXPECT_NEAR(Digamma(3e9), 21.821878125447854181, 1e-14);
  EXPECT_NEAR(Digamma(3e9 + 0.5), std::log(3e9 + 0.5) - 0.5 / (3e9 + 0.5), 1e-14);
  EXPECT_TRUE(std::isnan(Digamma(kNaN)));
  EXPECT_EQ(Digamma(kInf), kInf);
}

TEST(Digamma, SatisfiesTheRecurrenceAcrossBranches) {
  // psi(x + 1) = psi(x) + 1/x, also where x and x + 1 take different branches.
  for (double x : {-4.6, -2.5, -1.3, -0.7, 0.2, 0.5, 1.0, 2.75, 6.5, 8.9, 9.5, 10.0, 55.5}) {
    const double lhs = Digamma(x + 1.0);
    const double rhs = Digamma(x) + 1.0 / x;
    EXPECT_NEAR(lhs, rhs, 1e-13 * std::fmax(1.0, std::fabs(lhs))) << x;
  }
}

}  // namespace
}  // namespace som
