/*
 * These tests check how a winning grid position is chosen from per-unit log-densities, which
 * errors are raised when there is none, and how FindWinner ties density and selection together.
 * Grids are stored column by column, so unit (r, c) sits at index r + rows * c. Select runs the
 * selection on prefilled outputs, which shows what was written and what was left alone. Expected
 * results come from a plain double reference, from hand-derived kernel weights, or, for
 * FindWinner, from recomputing each unit's density and passing the results through Select.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "numeric/error_ids.hpp"
#include "student_map/find_winner.hpp"
#include "student_map/neighbourhood_winner.hpp"
#include "student_map/student_t_density.hpp"
#include "tests/unit/error_capture.hpp"
#include "tests/unit/student_t_test_support.hpp"

namespace som {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Sentinels that no written result can equal: a grid index is at least 0 and so is a normalised
// kernel weight. Finding one afterwards proves that the output was not touched.
constexpr int32 kUnset = -7;
constexpr double kUnsetWeight = -3.0;

// The score starts at 0.0 instead of at a sentinel because it is written even when no position
// wins; it is then expected to be -DBL_MAX.
struct Selection {
  int32 row = kUnset;
  int32 col = kUnset;
  double score = 0.0;
  std::vector<double> weights;
};

// rows * cols must equal L.size(), as the weights buffer takes its length from L.
Selection Select(const std::vector<double>& L, int32 rows, int32 cols, double width) {
  Selection s;
  s.weights.assign(L.size(), kUnsetWeight);
  SelectNeighbourhoodWinner(L.data(), rows, cols, width, &s.row, &s.col, &s.score,
                            s.weights.data());
  return s;
}

// The neighbourhood score in plain double arithmetic, shifted by `shift` so that the
// likelihoods stay representable.
double ReferenceScore(const std::vector<double>& L, int32 rows, int32 cols, double width, int32 wr,
                      int32 wc, double shift) {
  double num = 0.0, den = 0.0;
  for (int32 c = 0; c < cols; ++c) {
    for (int32 r = 0; r < rows; ++r) {
      // Distance is counted in grid steps along rows plus columns, so a diagonal neighbour is at
      // 2, not at the square root of 2.
      const double d = std::abs(r - wr) + std::abs(c - wc);
      const double h = std::exp(-0.5 * d * d / (width * width));
      num += h * std::exp(L[r + rows * c] - shift);
      den += h;
    }
  }
  // Every likelihood was divided by exp(shift), so adding shift to the logarithm restores the true
  // score. With shift -2000, a log-density of -1999 enters the sum as exp(1).
  return shift + std::log(num / den);
}

TEST(SelectNeighbourhoodWinner, LogDensitiesFarBelowTheDoubleRangeStayComparable) {
  // exp(-2000) is 0 in double; the 100-bit likelihoods still rank the positions.
  const std::vector<double> L = {-2003.0, -2000.5, -2001.0, -1999.0, -2004.0, -2002.0};
  const Selection s = Select(L, 2, 3, 0.8);
  double best = -DBL_MAX;
  int32 bestRow = -1, bestCol = -1;
  for (int32 c = 0; c < 3; ++c) {
    for (int32 r = 0; r < 2; ++r) {
      const double ref = ReferenceScore(L, 2, 3, 0.8, r, c, -2000.0);
      // The strict comparison keeps the first of equal scores in column order, the same tie rule
      // that the selection is tested for below.
      if (ref > best) best = ref, bestRow = r, bestCol = c;
    }
  }
  EXPECT_EQ(s.row, bestRow);
  EXPECT_EQ(s.col, bestCol);
  EXPECT_NEAR(s.score, best, 1e-9);
  double sum = 0.0;
  for (double w : s.weights) sum += w;
  EXPECT_NEAR(sum, 1.0, 1e-15);
}

TEST(SelectNeighbourhoodWinner, ATieKeepsTheFirstPositionAndItsWeights) {
  // Both positions of a 1 x 2 or 2 x 1 grid add the same two terms, so their scores are equal.
  const double h = std::exp(-0.5);
  for (const int32 rows : {1, 2}) {
    // 3 - rows gives the other dimension, so the loop covers 1 x 2 and then 2 x 1. The winner's
    // own unit has kernel value 1 and its neighbour exp(-0.5), about 0.607, which makes the
    // weights about 0.622 and 0.378.
    const Selection s = Select({-1.0, -1.0}, rows, 3 - rows, 1.0);
    EXPECT_EQ(s.row, 0) << rows;
    EXPECT_EQ(s.col, 0) << rows;
    EXPECT_EQ(s.weights, (std::vector<double>{1.0 / (1.0 + h), h / (1.0 + h)})) << rows;
  }
}

// With one unit the kernel is exp(0) = 1, so the score must reduce to the log-density itself and
// the weight to exactly 1. The value -1e6 still has to win although its likelihood is 0 in double,
// whereas NaN and -inf must leave position and weight untouched.
TEST(SelectNeighbourhoodWinner, OneByOneGrid) {
  struct Case {
    double L;
    bool wins;
  };
  for (const Case& c :
       {Case{-3.25, true}, Case{-1e6, true}, Case{kNaN, false}, Case{-kInf, false}}) {
    const Selection s = Select({c.L}, 1, 1, 0.4);
    if (c.wins) {
      EXPECT_EQ(s.row, 0) << c.L;
      EXPECT_EQ(s.col, 0) << c.L;
      EXPECT_DOUBLE_EQ(s.score, c.L);
      EXPECT_EQ(s.weights[0], 1.0) << c.L;
    } else {
      EXPECT_EQ(s.row, kUnset) << c.L;
      EXPECT_EQ(s.col, kUnset) << c.L;
      EXPECT_EQ(s.score, -DBL_MAX) << c.L;
      EXPECT_EQ(s.weights[0], kUnsetWeight) << c.L;
    }
  }
}

TEST(SelectNeighbourhoodWinner, AVeryLargeWidthAveragesAllUnits) {
  const std::vector<double> L = {-1.0, -2.0, -3.0, -0.5, -4.0, -2.5, -1.5, -3.5, -2.25};
  // The largest distance in a 3 x 3 grid is 4, so the smallest kernel value is exp(-8e-12). That
  // is close enough to 1 for the 1e-10 tolerances on the plain average and on the equal weights.
  const Selection s = Select(L, 3, 3, 1e6);
  double mean = 0.0;
  for (double l : L) mean += std::exp(l) / 9.0;
  EXPECT_NEAR(s.score, std::log(mean), 1e-10);
  for (double w : s.weights) EXPECT_NEAR(w, 1.0 / 9.0, 1e-10);
}

TEST(SelectNeighbourhoodWinner, ASmallWidthPicksTheBestUnitAlone) {
  const std::vector<double> L = {-1.0, -2.0, -3.0, -0.5, -4.0, -2.5, -1.5, -3.5, -2.25};
  const Selection s = Select(L, 3, 3, 0.02);  // below 1/38.6: every other kernel value is 0
  // The largest entry, -0.5, has index 3 = 0 + 3 * 1, hence row 0 and column 1.
  EXPECT_EQ(s.row, 0);
  EXPECT_EQ(s.col, 1);
  EXPECT_DOUBLE_EQ(s.score, -0.5);
  std::vector<double> oneHot(9, 0.0);
  oneHot[3] = 1.0;
  EXPECT_EQ(s.weights, oneHot);
}

TEST(SelectNeighbourhoodWinner, AnInfiniteUnitWinsWhereItsKernelValueIsPositive) {
  // Width 0.05: distance 1 keeps exp(-200), distances 2 and 3 underflow to 0 and give
  // 0 * inf = NaN scores.
  const Selection s = Select({-1.0, -1.0, -1.0, kInf}, 1, 4, 0.05);
  EXPECT_EQ(s.row, 0);
  // Columns 2 and 3 both score infinity, and the tie goes to the earlier one. A NaN score at
  // columns 0 and 1 must not block the later positions.
  EXPECT_EQ(s.col, 2);
  EXPECT_EQ(s.score, kInf);
  const double w2 = 0.05 * 0.05;
  // The weights are compared exactly, so the order of operations matters here: the square is
  // divided by the squared width before the factor -0.5 is applied, and the sum below adds the
  // kernel values in column order.
  const double h = std::exp(((1.0 * 1.0) / w2) * -0.5);
  const double hsum = ((0.0 + h) + 1.0) + h;
  EXPECT_EQ(s.weights, (std::vector<double>{0.0, h / hsum, 1.0 / hsum, h / hsum}));
}

TEST(SelectNeighbourhoodWinner, WithoutAWinnerOnlyTheScoreIsWritten) {
  for (const int32 rows : {0, 2}) {
    const std::vector<double> L(rows * 2, kNaN);
    // The extra element gives the empty grid a real buffer to point at, and for rows = 2 it
    // reveals a write past the fourth weight.
    std::vector<double> weights(L.size() + 1, kUnsetWeight);
    int32 row = kUnset, col = kUnset;
    double score = 0.0;
    SelectNeighbourhoodWinner(L.data(), rows, 2, 1.0, &row, &col, &score, weights.data());
    EXPECT_EQ(row, kUnset) << rows;
    EXPECT_EQ(col, kUnset) << rows;
    EXPECT_EQ(score, -DBL_MAX) << rows;
    EXPECT_EQ(weights, std::vector<double>(L.size() + 1, kUnsetWeight)) << rows;
  }
}

// Each cause of a step without a winner, told from the log-densities of the drawn sample.
TEST(ThrowNoWinner, NamesTheCauseOfTheSample) {
  const char* prefix = "no grid position wins at step 3 of 9: ";
  const struct {
    std::vector<double> L;
    const char* cause;
  } cases[] = {
      {{-1.0, kNaN, -kInf, kNaN},
       "unit 2's log-density of sample 5 (column 5 of model.Samples) is NaN (hint)"},
      {{-kInf, -kInf}, "every unit's log-density of sample 5 (column 5 of model.Samples) is -Inf"},
      // exp(-7.45e8) is below 2^(-2^30), the smallest positive number of MPFR's default
      // exponent range; the largest log-density is the one named.
      {{-2e9, -kInf, -7.45e8, -1e10},
       "sample 5 (column 5 of model.Samples) is so far from every unit that its likelihood "
       "exp(log-density) underflows to 0 even in 100-bit precision: the largest log-density, "
       "unit 3's, is -7.45e+08, below the limit of about -7.443e+08"},
  };
  for (const auto& c : cases) {
    // The case really has no winner.
    const Selection s = Select(c.L, 1, static_cast<int32>(c.L.size()), 1.0);
    EXPECT_EQ(s.score, -DBL_MAX) << c.cause;
    // The third argument is a zero-based sample index: 4 is reported as sample 5, while step 3 is
    // printed as passed. The hint appears only in the message for a NaN density, and that message
    // names the first NaN unit even when others follow.
    const Error e = testing::Failure(
        [&] { ThrowNoWinner(3, 9, 4, c.L.data(), static_cast<int32>(c.L.size()), "hint"); });
    EXPECT_EQ(e.mnemonic(), error_id::kNoWinner);
    EXPECT_EQ(std::string(e.what()), std::string(prefix) + c.cause);
  }
}

// The first argument is the number of units and the second the number of steps. An empty grid is
// accepted for zero or negative step counts; an error from one of the three plain calls would fail
// the test.
TEST(RequireUnitsToTrain, AnEmptyGridFailsOnlyWhenStepsRun) {
  RequireUnitsToTrain(0, 0, "Nu");
  RequireUnitsToTrain(0, -2, "Nu");
  RequireUnitsToTrain(1, 5, "Nu");
  const Error e = testing::Failure([] { RequireUnitsToTrain(0, 5, "Sigma2"); });
  EXPECT_EQ(e.mnemonic(), error_id::kNoWinner);
  EXPECT_STREQ(e.what(),
               "the map has no units (model.Sigma2 is empty), so none of the 5 steps can find a "
               "winner; training needs at least one unit");
}

TEST(FindWinner, SelectsOnTheUnitsDensitiesAndReturnsEveryDistance) {
  testing::OwnedMap map;
  map.rows = 2;
  map.cols = 2;
  map.D = 2;
  const double means[4][2] = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}};
  for (int k = 0; k < 4; ++k) {
    map.units.emplace_back(std::vector<double>{means[k][0], means[k][1]},
                           testing::SpdMatrix({0.5 + 0.1 * k, 0.2}, 0.4 * k), 3.0 + k);
  }
  map.samples = {0.9, 1.2};
  const StudentTMapView view = map.View();

  std::vector<double> weights(4), delta(4);
  int32 row = kUnset, col = kUnset;
  double score = 0.0;
  FindWinner(view, map.samples.data(), 0.7, &row, &col, &score, weights.data(), delta.data());

  // Rebuild the log-densities unit by unit through the same density functions. The comparisons are
  // exact, so FindWinner has to agree to the last bit with density followed by selection.
  std::vector<double> L(4);
  std::vector<double> diff(2), cInvDiff(2), evals(2), evecs(4);
  for (int k = 0; k < 4; ++k) {
    const double logDet = LogDeterminant(map.units[k].C.data(), evals.data(), evecs.data(), 2);
    double d = 0.0;
    L[k] =
        StudentTLogDensity(map.samples.data(), map.units[k].mean.data(), map.units[k].CInv.data(),
                           map.units[k].nu, logDet, diff.data(), cInvDiff.data(), &d, 2);
    EXPECT_EQ(delta[k], d) << k;
  }
  const Selection s = Select(L, 2, 2, 0.7);
  EXPECT_EQ(row, s.row);
  EXPECT_EQ(col, s.col);
  EXPECT_EQ(score, s.score);
  EXPECT_EQ(weights, s.weights);
}

TEST(FindWinner, WritesEveryDistanceEvenWhenNoPositionWins) {
  testing::OwnedMap map;
  map.rows = 1;
  map.cols = 2;
  map.D = 1;
  // A single NaN density spoils both positions, because a NaN term makes the whole kernel sum NaN
  // whatever its weight.
  map.units.emplace_back(std::vector<double>{0.0}, testing::Identity(1), 1.5);  // NaN density
  map.units.emplace_back(std::vector<double>{2.0}, testing::Identity(1, 4.0), 5.0);
  map.samples = {1.0};
  const StudentTMapView view = map.View();
  std::vector<double> weights(2, kUnsetWeight), delta(2, -1.0);
  int32 row = kUnset, col = kUnset;
  double score = 0.0;
  FindWinner(view, map.samples.data(), 0.5, &row, &col, &score, weights.data(), delta.data());
  EXPECT_EQ(score, -DBL_MAX);
  EXPECT_EQ(row, kUnset);
  EXPECT_EQ(weights, std::vector<double>(2, kUnsetWeight));
  // The distances are squared and scaled by the unit's matrix: (1 - 0)^2 / 1 = 1 and (1 - 2)^2 / 4
  // = 0.25. The first must be present although that unit's density is NaN.
  EXPECT_EQ(delta, (std::vector<double>{1.0, 0.25}));
}

}  // namespace
}  // namespace som
