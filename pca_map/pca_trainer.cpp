/*
 * Trains the map online: a step draws one sample, finds the winning grid position, counts the win
 * and then updates each unit by its own weight. The weights buffer joins the two halves of a step,
 * filled by the winner search and read by the unit updates. The neighbourhood width and the
 * learning rate both shrink from step to step.
 */
#include "pca_map/pca_trainer.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numeric/error.hpp"
#include "numeric/error_ids.hpp"
#include "numeric/training_samples.hpp"
#include "pca_map/find_subspace_winner.hpp"
#include "pca_map/pca_unit_update.hpp"
#include "student_map/neighbourhood_winner.hpp"

namespace som {
namespace {

constexpr const char* kNanHint =
    "check Sigma2 > 0, Lambdaq > 0, a full-rank W and no NaN in the unit";

// Names why no position won for sample column s: the log-densities are taken again, since
// only this failing step needs them.
[[noreturn]] void ThrowNoWinnerFor(const PcaMapView& map, const double* x, int32 s, int32 step,
                                   int32 steps) {
  const int32 K = map.NumUnits();
  std::vector<double> logLik(K > 0 ? static_cast<std::size_t>(K) : 0);
  PcaUnitLogDensities(map, x, logLik.data());
  ThrowNoWinner(step, steps, s, logLik.data(), K, kNanHint);
}

}  // namespace

void TrainPcaMap(PcaMapView& map, int32 steps) {
  const int32 D = map.SampleDim;
  const int32 N = map.NumSamples;
  const int32 K = map.NumUnits();
  const std::size_t unitCount = K > 0 ? static_cast<std::size_t>(K) : 0;
  // Has to come before the loop, where N = 0 would make std::rand() % N a division by zero.
  CheckTrainingSamples(map.Samples, D, N, steps);
  RequireUnitsToTrain(K, steps, "Sigma2");
  std::vector<double> deviation(D > 0 ? static_cast<std::size_t>(D) : 0);
  std::vector<double> weights(unitCount);

  // An eighth of rows plus columns: an 8 x 8 grid starts with width 2.
  const double R0 = (static_cast<double>(map.GridCols) + static_cast<double>(map.GridRows)) * 0.125;
  for (int32 t = 0; t < steps; ++t) {
    const int32 s = std::rand() % N;
    const double* x = map.Samples + s * D;
    // Falls linearly without reaching zero, as t ends at steps - 1: with steps = 100 the last
    // width is 0.01 * R0.
    const double width = (1.0 - static_cast<double>(t) / static_cast<double>(steps)) * R0;

    // Written only at a win; a row of -1 afterwards means that no position won.
    int32 WinnerRow = -1;
    int32 WinnerCol = -1;
    double bestScore = 0.0;
    FindSubspaceWinner(map, x, width, &WinnerRow, &WinnerCol, &bestScore, weights.data());
    if (WinnerRow < 0) ThrowNoWinnerFor(map, x, s, t + 1, steps);
    map.NumVictories[WinnerRow + map.GridRows * WinnerCol] += 1.0;

    // 0.01 at t = 0 and 0.005 at t = 10000, whatever the value of steps.
    const double eta = 1.0 / (static_cast<double>(t) * 0.01 + 100.0);
    for (int32 col = 0; col < map.GridCols; ++col) {
      for (int32 row = 0; row < map.GridRows; ++row) {
        const int32 j = row + map.GridRows * col;
        const std::size_t k = static_cast<std::size_t>(j);
        UpdatePcaUnit(x, D, eta, weights[k], &map.Pi[j], map.units[k], deviation.data());
      }
    }
  }

  // Each update blends one Pi with that unit's weight, regardless of the other units, so the sum
  // can drift from 1 during training.
  double sum = 0.0;
  for (int32 k = 0; k < K; ++k) sum = sum + map.Pi[k];
  for (int32 k = 0; k < K; ++k) map.Pi[k] = map.Pi[k] / sum;
}

}  // namespace som
