#pragma once

#include "numeric/types.hpp"

namespace som {

// Chooses the grid position whose neighbourhood score log(sum_k h_k exp(L_k) / sum_k h_k) is
// strictly the largest, the likelihoods held in 100-bit precision so that log-densities far
// below the double range stay comparable. logLik holds the K = GridRows * GridCols unit
// log-likelihoods in UnitIndex order. At every win the position, the score and the K weights
// h_k / sum h are written; when no score exceeds -DBL_MAX only *bestScore (= -DBL_MAX) is.
void SelectNeighbourhoodWinner(const double* logLik, int32 GridRows, int32 GridCols, double width,
                               int32* WinnerRow, int32* WinnerCol, double* bestScore,
                               double* weights);

// The error of a training step in which no grid position wins, naming the 1-based step, the
// drawn sample (0-based column `sample`) and the cause read off the K log-likelihoods of that
// sample: a unit's NaN log-density (`nanHint` says what makes one NaN in that map), every
// log-density -Inf, or, with every log-density finite, a likelihood exp(L) that underflows to
// 0 even in multiple precision (L below the exponent range, about -7.44e8).
[[noreturn]] void ThrowNoWinner(int32 step, int32 steps, int32 sample, const double* logLik,
                                int32 K, const char* nanHint);

// An empty grid has no position to win: raised before the first of `steps` >= 1 steps, naming
// the model field whose shape gives the grid. Nothing happens when steps <= 0 or K >= 1.
void RequireUnitsToTrain(int32 K, int32 steps, const char* gridField);

}  // namespace som
