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

// The error of a training step in which no grid position wins: names the 1-based step and
// what makes a unit's log-density NaN in that map (`hint`).
[[noreturn]] void ThrowNoWinner(int32 step, int32 steps, const char* hint);

}  // namespace som
