#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "pca_map/pca_scorer.hpp"
#include "pca_map/pca_trainer.hpp"
#include "tests/unit/pca_test_map.hpp"

namespace som {
namespace {

using testing::OrthogonalUnit;
using testing::PcaTestMap;
using testing::Values;

// n points in three dimensions near four short segments, each along its own direction.
Values PiecewiseLinearData(int n, unsigned seed) {
  const double centres[4][3] = {{-2, -2, 0}, {2, -2, 0}, {-2, 2, 0}, {2, 2, 1}};
  const double h = 1.0 / std::sqrt(2.0);
  const double directions[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {h, h, 0}};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> along(-1.0, 1.0);
  std::normal_distribution<double> noise(0.0, 0.05);
  Values X;
  for (int i = 0; i < n; ++i) {
    const int piece = i % 4;
    const double t = along(rng);
    for (int d = 0; d < 3; ++d)
      X.push_back(centres[piece][d] + t * directions[piece][d] + noise(rng));
  }
  return X;
}

// A 2 x 2 map with one latent dimension per unit, all units near the origin.
PcaTestMap InitialMap(const Values& samples) {
  PcaTestMap m;
  m.GridRows = 2;
  m.GridCols = 2;
  m.D = 3;
  m.Samples = samples;
  m.Pi = Values(4, 0.25);
  m.NumVictories = {1, 2, 3, 4};
  for (int k = 0; k < 4; ++k) {
    const Values mean = {k % 2 == 0 ? -0.5 : 0.5, k < 2 ? -0.5 : 0.5, 0.0};
    m.units.push_back(OrthogonalUnit(mean, {0.5, 0.2, 0.1}, 1, 1.0));
  }
  return m;
}

double HeldOutMeanNegLogLik(PcaTestMap& m, const Values& X) {
  const int N = static_cast<int>(X.size()) / 3;
  Values logLik(N), recon(3 * 4 * N), latent(3 * 4 * N), resp(4 * N);
  double mean = 0.0;
  ScorePcaMap(m.View(), X.data(), N, &mean, logLik.data(), recon.data(), latent.data(),
              resp.data());
  return mean;
}

TEST(TrainPcaMap, LearnsPiecewiseLinearData) {
  const Values heldOut = PiecewiseLinearData(200, 2);
  PcaTestMap m = InitialMap(PiecewiseLinearData(400, 1));
  const double before = HeldOutMeanNegLogLik(m, heldOut);

  const int steps = 2000;
  std::srand(12345);
  PcaMapView view = m.View();
  TrainPcaMap(view, steps);

  EXPECT_NEAR(std::accumulate(m.Pi.begin(), m.Pi.end(), 0.0), 1.0, 1e-14);
  EXPECT_EQ(std::accumulate(m.NumVictories.begin(), m.NumVictories.end(), 0.0), 10.0 + steps);
  const double after = HeldOutMeanNegLogLik(m, heldOut);
  EXPECT_LT(after, before - 1.0) << "before " << before;
  for (const auto& u : m.units) EXPECT_GT(u.Sigma2[0], 0.0);
}

TEST(TrainPcaMap, NoStepsOnlyDividesPi) {
  for (int steps : {0, -3}) {
    PcaTestMap m = InitialMap(PiecewiseLinearData(8, 1));
    m.Pi = {0.5, 1.0, 1.5, 2.0};
    const PcaTestMap start = m;
    std::srand(7);
    const int firstDraw = std::rand();
    std::srand(7);
    PcaMapView view = m.View();
    TrainPcaMap(view, steps);
    EXPECT_EQ(std::rand(), firstDraw);  // no sample drawn
    EXPECT_EQ(m.Pi, (Values{0.5 / 5.0, 1.0 / 5.0, 1.5 / 5.0, 2.0 / 5.0}));
    EXPECT_EQ(m.NumVictories, start.NumVictories);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(m.units[k].Means, start.units[k].Means);
      EXPECT_EQ(m.units[k].W, start.units[k].W);
      EXPECT_EQ(m.units[k].Sigma2, start.units[k].Sigma2);
    }
  }
}

TEST(TrainPcaMap, StepWithoutWinnerFails) {
  PcaTestMap m = InitialMap(PiecewiseLinearData(8, 1));
  m.units[3].Sigma2 = {0.0};
  PcaMapView view = m.View();
  try {
    TrainPcaMap(view, 3);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.mnemonic(), error_id::kNoWinner);
    EXPECT_STREQ(e.what(),
                 "no grid position wins at step 1 of 3: a unit's log-density is NaN (check "
                 "Sigma2 > 0, Lambdaq > 0, full-rank W and finite Means)");
  }
}

}  // namespace
}  // namespace som
