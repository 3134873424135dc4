/*
 * Trains small maps and checks the resulting state, the schedules and the errors raised. Most
 * tests build the same clustered map, take a view of it, seed the C generator and call the
 * trainer, which changes the owned map through the view. Seeding must come directly before
 * training, because the sample draws come from the global rand() sequence. Comparisons between
 * maps are bit for bit, so a replay has to repeat the trainer's order of operations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numeric/decompositions.hpp"
#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "student_map/find_winner.hpp"
#include "student_map/nu_update.hpp"
#include "student_map/student_t_trainer.hpp"
#include "student_map/student_t_unit_update.hpp"
#include "tests/unit/error_capture.hpp"
#include "tests/unit/student_t_test_support.hpp"

namespace som {
namespace {

using testing::DistanceFromIdentity;
using testing::Identity;
using testing::OwnedMap;

// Three clusters of 30 points in the plane, and a 2 x 2 map started near their centre.
OwnedMap ClusteredMap() {
  OwnedMap map;
  map.rows = 2;
  map.cols = 2;
  map.D = 2;
  // The fixed seed makes repeated calls build identical maps, on which the repeat and replay tests
  // depend.
  std::mt19937 generator(12345);
  std::normal_distribution<double> noise(0.0, 0.5);
  const double centres[3][2] = {{-3.0, 0.0}, {3.0, 0.0}, {0.0, 4.0}};
  for (int i = 0; i < 90; ++i) {
    // Samples are stored one after another, two coordinates each, and i % 3 deals the points to
    // the clusters in turn.
    map.samples.push_back(centres[i % 3][0] + noise(generator));
    map.samples.push_back(centres[i % 3][1] + noise(generator));
  }
  const double starts[4][2] = {{-0.5, 1.0}, {0.5, 1.0}, {-0.5, 2.0}, {0.5, 2.0}};
  for (const auto& s : starts) {
    map.units.emplace_back(std::vector<double>{s[0], s[1]}, Identity(2, 4.0), 5.0);
    map.units.back().averageNu = -1.0;
  }
  // Four equal shares of 0.25 sum to exactly 1, so Pi starts normalised.
  map.pi.assign(4, 0.25);
  map.victories.assign(4, 0.0);
  return map;
}

// The norm of A times the norm of its inverse, the condition measure that training must keep at or
// below 1e6.
double ConditionProduct(const std::vector<double>& A, int32 D) {
  double norm = 0.0, invNorm = 0.0;
  InverseNorm(A.data(), nullptr, &norm, &invNorm, D, D);
  return norm * invNorm;
}

// Everything the trainer may change, flattened, to compare two maps bit for bit.
std::vector<double> State(const OwnedMap& map) {
  // Pi comes first, so elements 0 to 3 are Pi on a map of four units. The test without steps
  // relies on this layout to mask Pi out.
  std::vector<double> s = map.pi;
  s.insert(s.end(), map.victories.begin(), map.victories.end());
  for (const testing::OwnedUnit& u : map.units) {
    s.insert(s.end(), u.mean.begin(), u.mean.end());
    s.insert(s.end(), u.C.begin(), u.C.end());
    s.insert(s.end(), u.CInv.begin(), u.CInv.end());
    s.insert(s.end(), u.coefficients.begin(), u.coefficients.end());
    s.push_back(u.nu);
    s.push_back(u.averageNu);
  }
  return s;
}

TEST(TrainStudentTMap, KeepsEveryUnitValidOnClusteredData) {
  constexpr int32 kSteps = 150;
  for (const NuEquation equation :
       {NuEquation::Weights, NuEquation::Digamma, NuEquation::LogDistance}) {
    SCOPED_TRACE(static_cast<int>(equation));
    OwnedMap map = ClusteredMap();
    StudentTMapView view = map.View();
    // The trainer draws from the global generator, so the second run below must reseed with the
    // same value to see the same samples.
    std::srand(7);
    TrainStudentTMap(view, kSteps, equation);

    double piSum = 0.0, victories = 0.0;
    for (int k = 0; k < 4; ++k) {
      piSum += map.pi[k];
      victories += map.victories[k];
      const testing::OwnedUnit& u = map.units[k];
      // C and CInv must still belong together after the last step; a stale inverse would show as a
      // product away from the identity.
      EXPECT_LT(DistanceFromIdentity(u.C.data(), u.CInv.data(), 2), 1e-9) << k;
      EXPECT_LE(ConditionProduct(u.C, 2), 1e6) << k;
      EXPECT_GE(u.nu, kNuMin) << k;
      EXPECT_LE(u.nu, kNuMax) << k;
      EXPECT_TRUE(std::isfinite(u.mean[0]) && std::isfinite(u.mean[1])) << k;
    }
    EXPECT_NEAR(piSum, 1.0, 1e-12);
    // Each step credits one win, and sums of such small whole numbers are exact in double, so the
    // total must equal 150.
    EXPECT_EQ(victories, kSteps);

    // The generator alone decides the draws: the same seed trains the same map.
    OwnedMap again = ClusteredMap();
    StudentTMapView againView = again.View();
    std::srand(7);
    TrainStudentTMap(againView, kSteps, equation);
    EXPECT_EQ(State(again), State(map));
  }
}

// The schedule pinned down step by step: column rand() % n, width (1 - t / steps) (rows + cols)
// / 8, the win counted at row + rows * col, rate 1 / (0.01 t + 100), the units in UnitIndex
// order and Pi divided by its sum at the end. A 2 x 3 grid tells rows from columns.
TEST(TrainStudentTMap, FollowsTheWidthAndRateSchedules) {
  constexpr int32 kSteps = 3;
  // Builds the same starting map twice, once for the trainer and once for the replay. The two
  // added units form the third column and have their own nu values, so mixing them up changes the
  // state.
  auto grid = [] {
    OwnedMap map = ClusteredMap();
    map.rows = 2;
    map.cols = 3;
    map.units.emplace_back(std::vector<double>{0.0, 3.0}, Identity(2, 4.0), 6.0);
    map.units.emplace_back(std::vector<double>{1.0, 3.0}, Identity(2, 4.0), 7.0);
    map.pi.assign(6, 1.0 / 6.0);
    map.victories.assign(6, 0.0);
    return map;
  };
  OwnedMap trained = grid();
  StudentTMapView trainedView = trained.View();
  std::srand(21);
  TrainStudentTMap(trainedView, kSteps, NuEquation::Digamma);

  OwnedMap replay = grid();
  StudentTMapView view = replay.View();
  // Restarts the sequence the trainer consumed, so the replay draws the same three samples.
  std::srand(21);
  std::vector<double> weights(6), delta(6), vec(2), mat1(4), mat2(4);
  for (int32 t = 0; t < kSteps; ++t) {
    const double* x = replay.samples.data() + 2 * (std::rand() % 90);
    int32 row = -1, col = -1;
    double score = 0.0;
    // The width starts at 5 / 8 = 0.625 and falls to about 0.417 and 0.208 in the next two steps;
    // it does not reach 0 within the run.
    FindWinner(view, x, (1.0 - t / 3.0) * (5.0 / 8.0), &row, &col, &score, weights.data(),
               delta.data());
    // Units are numbered down the columns: row 1, column 2 is index 1 + 2 * 2 = 5.
    replay.victories[row + 2 * col] += 1.0;
    // The update covers the whole grid, not just the winner. Weights and distances were taken
    // before the loop, so changing one unit does not affect what the next one receives in this
    // step.
    for (int32 k = 0; k < 6; ++k) {
      // The rate falls slowly, from 1 / 100 at t = 0 to 1 / 100.02 at t = 2.
      UpdateStudentTUnit(NuEquation::Digamma, x, 2, 1.0 / (t * 0.01 + 100.0), weights[k], delta[k],
                         &replay.pi[k], view.units[k], 0, 0.0, vec.data(), mat1.data(),
                         mat2.data());
    }
  }
  double sum = 0.0;
  for (double p : replay.pi) sum += p;
  for (double& p : replay.pi) p /= sum;
  EXPECT_EQ(State(trained), State(replay));
}

// Pi is summed in index order, then each element divided by the sum. In the second case each
// 2^-53 added to a running sum of 1 is lost to rounding, so the sum is exactly 1 and Pi stays as
// it is; summed from the other end the three would first make 3 * 2^-53 and the sum exceed 1.
TEST(TrainStudentTMap, WithoutStepsOnlyPiIsDivided) {
  // 1 + 2^-53 lies midway between 1 and the next double, and the tie rounds to the even neighbour,
  // 1.
  const double tiny = std::ldexp(1.0, -53);
  struct Case {
    std::vector<double> pi, expected;
  };
  const Case cases[] = {
      {{1.0, 2.0, 3.0, 4.0}, {1.0 / 10.0, 2.0 / 10.0, 3.0 / 10.0, 4.0 / 10.0}},
      {{1.0, tiny, tiny, tiny}, {1.0, tiny, tiny, tiny}},
  };
  for (const Case& c : cases) {
    OwnedMap map = ClusteredMap();
    map.pi = c.pi;
    const std::vector<double> before = State(map);
    StudentTMapView view = map.View();
    std::srand(11);
    // Looks ahead at the first value after the seed, then reseeds. If training drew a sample, the
    // next rand() would return a later value of the sequence.
    const int expectedDraw = std::rand();
    std::srand(11);
    TrainStudentTMap(view, 0, NuEquation::Weights);
    EXPECT_EQ(std::rand(), expectedDraw);  // no sample was drawn
    EXPECT_EQ(map.pi, c.expected);
    std::vector<double> after = State(map);
    // Pi is checked separately, so its four elements are masked; the remaining state must be
    // untouched.
    for (int k = 0; k < 4; ++k) after[k] = before[k];
    EXPECT_EQ(after, before);
  }
}

TEST(TrainStudentTMap, AUnitWithNaNDensityStopsTheFirstStep) {
  OwnedMap map = ClusteredMap();
  // A nu below 2 makes the log-density NaN. Index 2 appears as unit 3 in the message, which counts
  // from one.
  map.units[2].nu = 1.5;
  StudentTMapView view = map.View();
  std::srand(21);
  try {
    TrainStudentTMap(view, 4, NuEquation::Weights);
    ADD_FAILURE() << "expected kNoWinner";
  } catch (const Error& e) {
    EXPECT_EQ(e.mnemonic(), error_id::kNoWinner);
    std::srand(21);
    // Repeats the first draw from the same seed to find the sample the message must name, again
    // counted from one.
    const int column = std::rand() % 90 + 1;
    EXPECT_EQ(std::string(e.what()),
              "no grid position wins at step 1 of 4: unit 3's log-density of sample " +
                  std::to_string(column) + " (column " + std::to_string(column) +
                  " of model.Samples) is NaN (check Nu > 2, a positive definite C and no NaN in "
                  "the unit)");
  }
  // The step fails before a win is credited.
  EXPECT_EQ(map.victories, std::vector<double>(4, 0.0));
}

TEST(TrainStudentTMap, AMapWithoutUnitsFailsBeforeTheFirstStep) {
  OwnedMap map = ClusteredMap();
  // The samples stay in place, so only the missing units can cause the failure.
  map.rows = 0;
  map.units.clear();
  map.pi.clear();
  map.victories.clear();
  StudentTMapView view = map.View();
  std::srand(5);
  const int firstDraw = std::rand();
  std::srand(5);
  const Error e = testing::Failure([&] { TrainStudentTMap(view, 2, NuEquation::Weights); });
  EXPECT_EQ(std::rand(), firstDraw);  // no sample was drawn
  EXPECT_EQ(e.mnemonic(), error_id::kNoWinner);
  EXPECT_NE(std::string(e.what()).find("the map has no units (model.Nu is empty)"),
            std::string::npos)
      << e.what();
}

TEST(TrainStudentTMap, NamesTheUnitWhoseCovarianceCannotBeConditioned) {
  OwnedMap map = ClusteredMap();
  // The eigenvalues are big + off and big - off, about 2^61 and 2^30. Their ratio of about 2^31 is
  // far above 1e6, and neighbouring doubles at 2^60 are 256 apart, so adding 0.1 is lost.
  const double big = std::ldexp(1.0, 60), off = big - std::ldexp(1.0, 30);
  map.units[1].C = {big, off, off, big};
  // The inverse is renewed with C so that the density of this unit is evaluated from a matching
  // pair.
  map.units[1].CInv = testing::ReferenceInverse(map.units[1].C, 2);
  StudentTMapView view = map.View();
  try {
    TrainStudentTMap(view, 3, NuEquation::Weights);
    ADD_FAILURE() << "expected kConditionLimit";
  } catch (const Error& e) {
    EXPECT_EQ(e.mnemonic(), error_id::kConditionLimit);
    EXPECT_STREQ(e.what(),
                 "the covariance of unit 2 cannot be conditioned below 1e6 at step 1 of 3 "
                 "(adding 0.1 no longer changes any diagonal element: each is at least 2^50 in "
                 "magnitude)");
  }
}

TEST(TrainStudentTMap, TimeSeriesModeLearnsFromTheSampleTargets) {
  for (const double target : {0.0, 2.0}) {
    OwnedMap map = ClusteredMap();
    map.timeSeries = true;
    // One target per sample, the same for all 90, so the outcome does not depend on which samples
    // are drawn.
    map.outputs.assign(90, target);
    StudentTMapView view = map.View();
    std::srand(3);
    TrainStudentTMap(view, 20, NuEquation::Weights);
    for (const testing::OwnedUnit& u : map.units) {
      // Coefficients start at 0: a target of 0 is always predicted exactly.
      EXPECT_EQ(u.coefficients != std::vector<double>(2, 0.0), target != 0.0) << target;
      EXPECT_TRUE(std::isfinite(u.coefficients[0]) && std::isfinite(u.coefficients[1]));
    }
  }
}

}  // namespace
}  // namespace som
