#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/root_finders.hpp"

namespace som {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every evaluation is recorded: the point and the five parameters as received.
struct Evaluation {
  double x, p1, p2, p3, p4, p5;
};
std::vector<Evaluation> evaluations;

double Record(double x, double p1, double p2, double p3, double p4, double p5) {
  evaluations.push_back({x, p1, p2, p3, p4, p5});
  return 0.0;
}

// p1 * (x - p2), recorded.
double Linear(double x, double p1, double p2, double p3, double p4, double p5) {
  Record(x, p1, p2, p3, p4, p5);
  return p1 * (x - p2);
}

// x^3 - p1, recorded.
double Cubic(double x, double p1, double p2, double p3, double p4, double p5) {
  Record(x, p1, p2, p3, p4, p5);
  return x * x * x - p1;
}

// cos(x) - x, recorded.
double CosMinusX(double x, double p1, double p2, double p3, double p4, double p5) {
  Record(x, p1, p2, p3, p4, p5);
  return std::cos(x) - x;
}

// -1 at x = 0 and +1 at x = 1 exactly; NaN everywhere else.
double NaNInside(double x, double p1, double p2, double p3, double p4, double p5) {
  Record(x, p1, p2, p3, p4, p5);
  if (x == 0.0) return -1.0;
  if (x == 1.0) return 1.0;
  return kNaN;
}

// -1 below p1, NaN on [p1, p2), +1 from p2 on.
double NaNBand(double x, double p1, double p2, double p3, double p4, double p5) {
  Record(x, p1, p2, p3, p4, p5);
  if (x < p1) return -1.0;
  if (x < p2) return kNaN;
  return 1.0;
}

class RootFinders : public ::testing::Test {
 protected:
  void SetUp() override { evaluations.clear(); }
};

TEST_F(RootFinders, BracketScanCases) {
  struct Case {
    const char* name;
    RootFunction f;
    double p1, p2, lo, hi;
    int32 n;
    int32 result;
    std::size_t evaluations;
    double outLo, outHi;  // when a pair is found
  };
  const Case cases[] = {
      // Values -2, -1, 0, 1, 2: the exact zero pairs with neither neighbour.
      {"exact zero", Linear, 1.0, 3.0, 1.0, 5.0, 4, 0, 5, 0, 0},
      // The fifth and sixth running sums of 0.1 from 2, one ulp above 2.5 and 2.6.
      {"accumulated", Linear, 1.0, 2.55, 2.0, 3.0, 10, -1, 7, std::nextafter(2.5, kInf),
       std::nextafter(2.6, kInf)},
      // Downward scan: the larger point comes first.
      {"downward", Linear, 1.0, 2.55, 3.0, 2.0, 10, -1, 6, 2.6, 2.5},
      {"n = 0", Linear, 1.0, 2.55, 2.0, 3.0, 0, 0, 1, 0, 0},
      {"n < 0", Linear, 1.0, 2.55, 2.0, 3.0, -3, 0, 1, 0, 0},
      // -1 at 2.1 ... 2.5, NaN at 2.6, +1 from 2.7: NaN never completes a sign change.
      {"NaN between", NaNBand, 2.55, 2.65, 2.0, 3.0, 10, 0, 11, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    evaluations.clear();
    double outLo = -7.0, outHi = -8.0;
    EXPECT_EQ(BracketRoot(c.f, c.p1, c.p2, 30.0, 40.0, 50.0, c.lo, c.hi, c.n, &outLo, &outHi),
              c.result);
    ASSERT_EQ(evaluations.size(), c.evaluations);
    if (c.result == -1) {
      EXPECT_NEAR(outLo, c.outLo, 1e-15);
      EXPECT_NEAR(outHi, c.outHi, 1e-15);
      EXPECT_EQ(outLo, evaluations[c.evaluations - 2].x);
      EXPECT_EQ(outHi, evaluations[c.evaluations - 1].x);
    } else {
      EXPECT_EQ(outLo, -7.0);
      EXPECT_EQ(outHi, -8.0);
    }
    // The points are lo followed by the running sums of one step, and the parameters pass
    // through unchanged in order.
    const double step = (c.hi - c.lo) / c.n;
    double x = c.lo;
    for (std::size_t i = 0; i < evaluations.size(); ++i) {
      EXPECT_EQ(evaluations[i].x, x) << i;
      x = x + step;
      const Evaluation& e = evaluations[i];
      EXPECT_TRUE(e.p1 == c.p1 && e.p2 == c.p2 && e.p3 == 30.0 && e.p4 == 40.0 && e.p5 == 50.0);
    }
  }
  // The accumulated pair, bit for bit.
  double outLo = 0.0, outHi = 0.0;
  BracketRoot(Linear, 1.0, 2.55, 0, 0, 0, 2.0, 3.0, 10, &outLo, &outHi);
  EXPECT_EQ(outLo, std::nextafter(2.5, kInf));
  EXPECT_EQ(outHi, std::nextafter(2.6, kInf));
}

TEST_F(RootFinders, BrentEndsAfterTheInitialEvaluations) {
  struct Case {
    const char* name;
    double a, b, root, tol;
    double result;
  };
  const double h = std::ldexp(1.0, -30);
  const Case cases[] = {
      // Pairs no wider than tol: the member with the smaller |f|, b on a tie.
      {"b nearer", 1.0, 1.0 + h, 1.0 + 0.75 * h, 1e-8, 1.0 + h},
      {"a nearer", 1.0, 1.0 + h, 1.0 + 0.25 * h, 1e-8, 1.0},
      {"tie", 1.0, 1.0 + h, 1.0 + 0.5 * h, 1e-8, 1.0 + h},
      // An exact zero at either end of a wide pair.
      {"f(b) = 0", -1.0, 2.0, 2.0, 1e-12, 2.0},
      {"f(a) = 0", -1.0, 2.0, -1.0, 1e-12, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    evaluations.clear();
    EXPECT_EQ(BrentRoot(c.a, c.b, Linear, c.tol, 1.0, c.root, 3.0, 4.0, 5.0), c.result);
    ASSERT_EQ(evaluations.size(), 2u);
    EXPECT_EQ(evaluations[0].x, c.a);
    EXPECT_EQ(evaluations[1].x, c.b);
  }
}

TEST_F(RootFinders, BrentSecantStepHitsALinearRoot) {
  // f = x - 1 on (0, 3): after the exchange the secant through both ends lands on 1 exactly,
  // and the zero test returns it.
  EXPECT_EQ(BrentRoot(0.0, 3.0, Linear, 1e-10, 1.0, 1.0, 0, 0, 0), 1.0);
  EXPECT_EQ(evaluations.size(), 3u);

  // A root that the secant meets only to rounding: within tol1 of it.
  evaluations.clear();
  const double tol = 1e-12;
  const double root = BrentRoot(-0.3, 7.1, Linear, tol, -3.0, 0.1, 0, 0, 0);
  EXPECT_LE(std::fabs(root - 0.1), std::fabs(root) * 4.440892098500626e-16 + tol / 2);
  EXPECT_LE(evaluations.size(), 5u);
}

TEST_F(RootFinders, BrentConvergesOnNonlinearFunctions) {
  struct Case {
    const char* name;
    RootFunction f;
    double p1, a, b, root;
  };
  const Case cases[] = {
      {"cubic", Cubic, 2.0, 0.0, 2.0, std::cbrt(2.0)},
      {"cubic, pair reversed", Cubic, 2.0, 2.0, 0.0, std::cbrt(2.0)},
      {"cubic, wide pair", Cubic, 5.0, -100.0, 1e3, std::cbrt(5.0)},
      {"cos x - x", CosMinusX, 0.0, 0.0, 1.0, 0.73908513321516064166},
  };
  for (double tol : {1e-6, 1e-12}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      evaluations.clear();
      const double root = BrentRoot(c.a, c.b, c.f, tol, c.p1, 0, 0, 0, 0);
      EXPECT_LE(std::fabs(root - c.root), tol) << tol;
      EXPECT_LT(evaluations.size(), 100u);
    }
  }
}

TEST_F(RootFinders, BrentBisectsThroughNaNValues) {
  // Every value between the ends is NaN: no interpolation, no bracket reset, no zero test;
  // bisection toward c = 0 until the tolerance test holds.
  const double root = BrentRoot(0.0, 1.0, NaNInside, 1e-10, 0, 0, 0, 0, 0);
  EXPECT_GT(root, 0.0);
  EXPECT_LE(root, 1e-10);
  EXPECT_LT(evaluations.size(), 50u);
  for (std::size_t i = 3; i < evaluations.size(); ++i) {
    EXPECT_EQ(evaluations[i].x, evaluations[i - 1].x * 0.5) << i;
  }
}

TEST_F(RootFinders, BrentStopsAtItsIterationBound) {
  // A NaN tolerance never satisfies the tolerance test, and a step from -1 to +1 at 0.3 is
  // never 0: only the bound of 10000 iterations ends the call, with the estimate reached.
  const double root = BrentRoot(0.0, 1.0, NaNBand, kNaN, 0.3, 0.3, 0, 0, 0);
  EXPECT_EQ(evaluations.size(), 2u + 10000u);
  EXPECT_NEAR(root, 0.3, 1e-16);
}

}  // namespace
}  // namespace som
