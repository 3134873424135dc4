#pragma once

#include "numeric/types.hpp"

namespace som {

// What a training run of `steps` steps needs of the D x n samples it draws from (column-major):
// nothing when steps <= 0; otherwise at least one column (kNoSamples) and only finite entries
// (kBadSamples, naming the first column that holds NaN or Inf and, in it, the first such row,
// both 1-based). Checked before the first step, so that a bad sample fails the call at once
// instead of at whichever step happens to draw it.
void CheckTrainingSamples(const double* samples, int32 D, int32 n, int32 steps);

}  // namespace som
