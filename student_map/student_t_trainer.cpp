/*
 * Trains a Student-t map online. Each step draws one sample, lets FindWinner choose a grid
 * position and fill one weight and one delta per unit, then moves every unit towards the sample
 * with UpdateStudentTUnit. The search has to finish before the first unit changes, because delta
 * describes the units as they were before the step. The scratch vectors are shared by all steps
 * and units, and the map is changed in place.
 */
#include "student_map/student_t_trainer.hpp"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "numeric/training_samples.hpp"
#include "student_map/condition_matrix.hpp"
#include "student_map/find_winner.hpp"
#include "student_map/neighbourhood_winner.hpp"
#include "student_map/student_t_unit_update.hpp"

namespace som {

namespace {

// A negative count becomes 0 here; cast directly, it would turn into a huge size_t and a failing
// allocation.
std::size_t Count(int32 n) {
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

constexpr const char* kNanHint = "check Nu > 2, a positive definite C and no NaN in the unit";

// Names why no position won for sample column s: the log-densities are taken again, since
// only this failing step needs them.
[[noreturn]] void ThrowNoWinnerFor(const StudentTMapView& map, const double* x, int32 s, int32 step,
                                   int32 steps) {
  const std::size_t count = Count(map.NumUnits());
  std::vector<double> logLik(count);
  std::vector<double> delta(count);
  StudentTUnitLogDensities(map, x, logLik.data(), delta.data());
  ThrowNoWinner(step, steps, s, logLik.data(), map.NumUnits(), kNanHint);
}

[[noreturn]] void ThrowConditionLimit(const ConditionLimitError& e, int32 unit, int32 step,
                                      int32 steps) {
  // Three ints of at most 11 characters and 54 characters of fixed text fit with room to spare.
  char where[128];
  std::snprintf(where, sizeof where, " of unit %d cannot be conditioned below 1e6 at step %d of %d",
                unit, step, steps);
  throw Error(error_id::kConditionLimit, "the " + e.matrix() + where + " (" + e.reason() + ")");
}

}  // namespace

void TrainStudentTMap(StudentTMapView& map, int32 steps, NuEquation equation) {
  const int32 D = map.SampleDim;
  const int32 n = map.NumSamples;
  const int32 GridRows = map.GridRows;
  const int32 GridCols = map.GridCols;
  const int32 K = map.NumUnits();
  // Both checks run before the loop, whose draw divides by n.
  CheckTrainingSamples(map.Samples, D, n, steps);
  RequireUnitsToTrain(K, steps, "Nu");

  // Scratch for the whole call: the winner search's outputs and the unit update's work space.
  std::vector<double> deviation(Count(D));
  std::vector<double> weights(Count(K));
  std::vector<double> delta(Count(K));
  std::vector<double> matrix1(Count(D) * Count(D));
  std::vector<double> matrix2(Count(D) * Count(D));
  const int32 timeSeries = map.TimeSeries ? 1 : 0;

  // A 10 x 6 grid starts at width 2; over 4 steps the widths are 2, 1.5, 1 and 0.5, so the last
  // step still has a positive width.
  const double w0 = (static_cast<double>(GridCols) + static_cast<double>(GridRows)) * 0.125;
  for (int32 t = 0; t < steps; ++t) {
    // Drawn with replacement: a sample may come up several times or not at all.
    const int32 s = std::rand() % n;
    const double* x = map.Samples + static_cast<std::ptrdiff_t>(s) * D;
    // The neighbourhood shrinks linearly towards 0 over the run.
    const double width = (1.0 - static_cast<double>(t) / static_cast<double>(steps)) * w0;

    int32 WinnerRow = 0;
    int32 WinnerCol = 0;
    double bestScore = -DBL_MAX;
    FindWinner(map, x, width, &WinnerRow, &WinnerCol, &bestScore, weights.data(), delta.data());
    // Every win lifts the score above -DBL_MAX; without one the weights are meaningless.
    if (bestScore == -DBL_MAX) ThrowNoWinnerFor(map, x, s, t + 1, steps);
    // Grid positions are stored column by column: row 1, column 2 of a 3-row grid is element 7.
    map.NumVictories[static_cast<std::int64_t>(WinnerRow) +
                     static_cast<std::int64_t>(GridRows) * WinnerCol] += 1.0;

    // The rate falls slowly, from 0.01 at t = 0 to 0.005 at t = 10000, whatever the number of
    // steps.
    const double eta = 1.0 / (static_cast<double>(t) * 0.01 + 100.0);
    const double y = timeSeries != 0 ? map.OutputsTimeSeries[s] : 0.0;
    for (int32 c = 0; c < GridCols; ++c) {
      for (int32 r = 0; r < GridRows; ++r) {
        const int32 k = r + GridRows * c;
        try {
          UpdateStudentTUnit(equation, x, D, eta, weights[k], delta[k], &map.Pi[k], map.units[k],
                             timeSeries, y, deviation.data(), matrix1.data(), matrix2.data());
        } catch (const ConditionLimitError& e) {
          // Units before k already carry this step's update at this point, and Pi has not been
          // normalised.
          ThrowConditionLimit(e, k + 1, t + 1, steps);
        }
      }
    }
  }

  // The steps do not keep the sum of Pi at 1, so it is restored here: 0.2 and 0.3 become 0.4 and
  // 0.6.
  double sum = 0.0;
  for (int32 k = 0; k < K; ++k) sum = sum + map.Pi[k];
  for (int32 k = 0; k < K; ++k) map.Pi[k] = map.Pi[k] / sum;
}

}  // namespace som
