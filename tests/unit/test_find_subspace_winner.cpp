/*
 * Tests FindSubspaceWinner on a 2 x 2 map whose units differ in latent dimension. Find runs the
 * search with outputs preset to marker values, and DirectLogDensity scores a single unit
 * separately as the reference. Together they show which position wins, that its score matches the
 * density, and which outputs stay untouched when nothing wins.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "pca_map/find_subspace_winner.hpp"
#include "pca_map/pca_density.hpp"
#include "tests/unit/pca_test_map.hpp"

namespace som {
namespace {

using testing::OrthogonalUnit;
using testing::PcaTestMap;
using testing::Values;

// The presets are values the tests do not expect from a search, so an output that was not written
// can be recognised.
struct Winner {
  int32 row = -7, col = -7;
  double score = 99.0;
  Values weights;
};

Winner Find(PcaTestMap& m, const Values& x, double width) {
  Winner w;
  w.weights.assign(m.units.size(), -5.0);
  FindSubspaceWinner(m.View(), x.data(), width, &w.row, &w.col, &w.score, w.weights.data());
  return w;
}

double DirectLogDensity(PcaTestMap& m, int k, const Values& x) {
  const PcaUnitData u = m.View().units[k];
  // One buffer is cut into the five scratch vectors of D values that PcaLogDensity takes.
  Values s(5 * x.size());
  const int D = static_cast<int>(x.size());
  return PcaLogDensity(x.data(), u.Means, u.W, u.Uq, u.Lambdaq, u.Sigma2[0], D, u.LatentDim, 0.0,
                       nullptr, nullptr, nullptr, s.data(), s.data() + D, s.data() + 2 * D,
                       s.data() + 3 * D, s.data() + 4 * D);
}

// A 2 x 2 map in three dimensions: q = 1, 2, 1, 2 with means along the first axis at
// `spacing` apart.
PcaTestMap MixedMap(double spacing) {
  PcaTestMap m;
  m.GridRows = 2;
  m.GridCols = 2;
  m.D = 3;
  m.Pi = {0.1, 0.2, 0.3, 0.4};
  m.NumVictories = Values(4, 0.0);
  for (int k = 0; k < 4; ++k) {
    const Values mean = {spacing * k, 0.5, -0.5};
    if (k % 2 == 0) {
      m.units.push_back(OrthogonalUnit(mean, {0.0, 1.5, 0.0}, 1, 0.4));
    } else {
      // The columns (0, 2, 0) and (0, 0, 0.8) are orthogonal and of decreasing length, as
      // OrthogonalUnit requires.
      m.units.push_back(OrthogonalUnit(mean, {0.0, 2.0, 0.0, 0.0, 0.0, 0.8}, 2, 0.3));
    }
  }
  return m;
}

TEST(FindSubspaceWinner, SmallWidthPicksTheLargestLogDensity) {
  // At width 0.01 every neighbour's kernel underflows to 0: each position scores its own unit.
  // With spacing 60 the log-densities lie near -2000, where a double exp gives 0.
  struct Case {
    double spacing;
    Values x;
    int winner;
  };
  // With spacing 60 the means sit at 0, 60, 120 and 180 on the first axis, which no W spans. The
  // sample at -40 is 40 from unit 0, about -40^2 / (2 * 0.4) = -2000; the one at 214 is 34 from
  // unit 3, about -34^2 / (2 * 0.3) = -1927.
  const Case cases[] = {{1.0, {1.1, 0.2, -0.4}, 1},
                        {1.0, {2.9, 0.5, 0.5}, 3},
                        {60.0, {-40.0, 0.5, -0.5}, 0},
                        {60.0, {214.0, 0.5, -0.5}, 3}};
  for (const Case& c : cases) {
    PcaTestMap m = MixedMap(c.spacing);
    const Winner w = Find(m, c.x, 0.01);
    // Units are numbered down the columns of the two-row grid, so unit 3 is row 1, column 1.
    ASSERT_EQ(w.row + 2 * w.col, c.winner);
    const double L = DirectLogDensity(m, c.winner, c.x);
    if (c.spacing > 10.0) {
      EXPECT_LT(L, -1800.0);
    }
    EXPECT_NEAR(w.score, L, 1e-12 * std::abs(L));
    for (int k = 0; k < 4; ++k) {
      if (k != c.winner) {
        EXPECT_LT(DirectLogDensity(m, k, c.x), L);
      }
      EXPECT_EQ(w.weights[k], k == c.winner ? 1.0 : 0.0);
    }
  }
}

TEST(FindSubspaceWinner, PiPlaysNoPart) {
  PcaTestMap m = MixedMap(1.0);
  const Values x = {1.4, 0.1, 0.3};
  const Winner first = Find(m, x, 1.5);
  m.Pi = {0.97, 0.01, 0.01, 0.01};
  const Winner second = Find(m, x, 1.5);
  // Exact equality is intended: if Pi entered the calculation at all, the score would be likely to
  // shift.
  EXPECT_EQ(first.row, second.row);
  EXPECT_EQ(first.col, second.col);
  EXPECT_EQ(first.score, second.score);
  EXPECT_EQ(first.weights, second.weights);
}

TEST(FindSubspaceWinner, ZeroNoiseVarianceMeansNoWinner) {
  PcaTestMap m = MixedMap(1.0);
  m.units[2].Sigma2 = {0.0};
  // At width 1.5 unit 2 contributes to every position of this small grid, so one unusable unit
  // leaves the whole map without a winner. The score is still set to -DBL_MAX, while row, column
  // and weights keep their presets.
  const Winner w = Find(m, {1.0, 0.0, 0.0}, 1.5);
  EXPECT_EQ(w.row, -7);
  EXPECT_EQ(w.col, -7);
  EXPECT_EQ(w.score, -DBL_MAX);
  EXPECT_EQ(w.weights, Values(4, -5.0));
}

}  // namespace
}  // namespace som
