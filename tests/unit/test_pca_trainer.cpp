#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "pca_map/find_subspace_winner.hpp"
#include "pca_map/pca_scorer.hpp"
#include "pca_map/pca_trainer.hpp"
#include "pca_map/pca_unit_update.hpp"
#include "tests/unit/error_capture.hpp"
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

// A 2 x 3 map in the plane, unit (row, col) centred at (1.5 col - 1.5, 1.5 row - 0.75) with its
// own loading direction, and five samples each near a different unit.
PcaTestMap SpreadGrid() {
  PcaTestMap m;
  m.GridRows = 2;
  m.GridCols = 3;
  m.D = 2;
  m.Samples = {-1.4, 0.9, 0.1, -0.6, 1.3, -0.8, -1.2, -0.5, 0.2, 0.7};
  m.Pi = {0.1, 0.15, 0.2, 0.25, 0.12, 0.18};
  m.NumVictories = Values(6, 0.0);
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 2; ++row) {
      const double k = row + 2 * col;
      m.units.push_back(OrthogonalUnit({1.5 * col - 1.5, 1.5 * row - 0.75},
                                       {0.5 - 0.05 * k, 0.1 + 0.07 * k}, 1, 0.2 + 0.03 * k));
    }
  }
  return m;
}

// Everything the trainer may change, flattened, to compare two maps bit for bit.
Values State(const PcaTestMap& m) {
  Values s = m.Pi;
  s.insert(s.end(), m.NumVictories.begin(), m.NumVictories.end());
  for (const auto& u : m.units) {
    for (const Values* part : {&u.Means, &u.W, &u.Uq, &u.Lambdaq, &u.Sigma2, &u.MInv, &u.M, &u.R,
                               &u.SumDevMeanXN, &u.SumMeanXNXNT}) {
      s.insert(s.end(), part->begin(), part->end());
    }
  }
  return s;
}

// The schedule pinned down step by step: column rand() % N, width (1 - t / steps) (rows + cols)
// / 8, the win counted at row + rows * col, rate 1 / (0.01 t + 100), every unit updated in
// UnitIndex order and Pi divided by its sum at the end. On the 2 x 3 grid rows differ from
// columns; an index col + rows * row would swap the counts of (0, 1) and (1, 0), so the seed is
// one whose draws make these two positions win a different number of times.
TEST(TrainPcaMap, FollowsTheWidthAndRateSchedules) {
  constexpr int32 kSteps = 4;
  PcaTestMap trained = SpreadGrid();
  PcaMapView trainedView = trained.View();
  std::srand(13);
  TrainPcaMap(trainedView, kSteps);

  PcaTestMap replay = SpreadGrid();
  PcaMapView view = replay.View();
  std::srand(13);
  Values weights(6), deviation(2);
  int swappedWins = 0;  // wins at (0, 1) minus wins at (1, 0)
  for (int32 t = 0; t < kSteps; ++t) {
    const double* x = replay.Samples.data() + 2 * (std::rand() % 5);
    int32 row = -1, col = -1;
    double score = 0.0;
    FindSubspaceWinner(view, x, (1.0 - t / 4.0) * (5.0 / 8.0), &row, &col, &score, weights.data());
    ASSERT_GE(row, 0);
    swappedWins += (row == 0 && col == 1) - (row == 1 && col == 0);
    replay.NumVictories[row + 2 * col] += 1.0;
    for (int32 k = 0; k < 6; ++k) {
      UpdatePcaUnit(x, 2, 1.0 / (t * 0.01 + 100.0), weights[k], &replay.Pi[k], view.units[k],
                    deviation.data());
    }
  }
  double sum = 0.0;
  for (double p : replay.Pi) sum = sum + p;
  for (double& p : replay.Pi) p = p / sum;
  EXPECT_NE(swappedWins, 0);
  EXPECT_EQ(State(trained), State(replay));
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

TEST(TrainPcaMap, StepWithoutWinnerNamesTheUnitAndSample) {
  PcaTestMap m = InitialMap(PiecewiseLinearData(8, 1));
  m.units[3].Sigma2 = {0.0};
  PcaMapView view = m.View();
  std::srand(9);
  const int column = std::rand() % 8 + 1;
  std::srand(9);
  const Error e = testing::Failure([&] { TrainPcaMap(view, 3); });
  EXPECT_EQ(e.mnemonic(), error_id::kNoWinner);
  EXPECT_EQ(std::string(e.what()),
            "no grid position wins at step 1 of 3: unit 4's log-density of sample " +
                std::to_string(column) + " (column " + std::to_string(column) +
                " of model.Samples) is NaN (check Sigma2 > 0, Lambdaq > 0, a full-rank W and no "
                "NaN in the unit)");
}

// A finite sample so far from every unit that exp(log-density) underflows even in 100 bits:
// the step that draws it fails and says so; the steps before it train as usual.
TEST(TrainPcaMap, ASampleBeyondTheMultiPrecisionRangeIsNamed) {
  PcaTestMap m = InitialMap(PiecewiseLinearData(8, 1));
  m.Samples.insert(m.Samples.end(), {0.0, 1e5, 0.0});  // column 9
  std::srand(4);
  int step = 1;
  while (std::rand() % 9 != 8) ++step;
  ASSERT_GT(step, 1);
  std::srand(4);
  PcaMapView view = m.View();
  const Error e = testing::Failure([&] { TrainPcaMap(view, 50); });
  EXPECT_EQ(e.mnemonic(), error_id::kNoWinner);
  const std::string text = e.what();
  EXPECT_EQ(text.rfind("no grid position wins at step " + std::to_string(step) +
                           " of 50: sample 9 (column 9 of model.Samples) is so far from every "
                           "unit that its likelihood exp(log-density) underflows to 0 even in "
                           "100-bit precision: the largest log-density, unit ",
                       0),
            0u)
      << text;
  EXPECT_EQ(std::accumulate(m.NumVictories.begin(), m.NumVictories.end(), 0.0), 10.0 + step - 1);
}

TEST(TrainPcaMap, AMapWithoutUnitsFailsBeforeTheFirstStep) {
  PcaTestMap m = InitialMap(PiecewiseLinearData(8, 1));
  m.GridRows = 0;
  m.units.clear();
  m.Pi.clear();
  m.NumVictories.clear();
  PcaMapView view = m.View();
  std::srand(5);
  const int firstDraw = std::rand();
  std::srand(5);
  const Error e = testing::Failure([&] { TrainPcaMap(view, 2); });
  EXPECT_EQ(std::rand(), firstDraw);  // no sample was drawn
  EXPECT_EQ(e.mnemonic(), error_id::kNoWinner);
  EXPECT_EQ(std::string(e.what()),
            "the map has no units (model.Sigma2 is empty), so none of the 2 steps can find a "
            "winner; training needs at least one unit");
}

}  // namespace
}  // namespace som
