#pragma once

#include "pca_map/pca_model.hpp"

namespace som {

// The fixed-point loop of UpdatePcaUnit repeats while W moves by more than this fraction of
// its 2-norm.
inline constexpr double kConvergenceTolerance = 0.001;

// The loop has no natural bound: a unit whose loading matrix keeps moving (ill-conditioned
// running sums, values far out of range) would hang the host. 1000 iterations is far beyond
// the one to three that a step takes in practice.
inline constexpr int32 kMaxFixedPointIterations = 1000;

// Whether another iteration follows one that moved W by nDiff from a W of norm nOld: strictly
// above the tolerance, so that a ratio equal to it ends the loop, NaN (0 / 0) ends it and
// +infinity (nOld = 0) goes on.
inline bool FixedPointContinues(double nDiff, double nOld) {
  return nDiff / nOld > kConvergenceTolerance;
}

// Moves one unit one online step towards the sample x (D values): new Pi, mean, W, Sigma2 and
// running sums by the fixed-point loop of the online EM step of probabilistic PCA, then M, MInv,
// R, Uq and Lambdaq made consistent with the new W and Sigma2. LearningRate is the step's eta,
// weight the unit's neighbourhood weight h, pi its mixing weight (read and written), deviation
// caller scratch of D doubles (it ends holding x minus the new mean).
//
// When maxIterations iterations have run, the unit keeps the last iteration's values exactly as
// if the ratio test had ended the loop. Returns the number of iterations run (at least 1).
int32 UpdatePcaUnit(const double* x, int32 D, double LearningRate, double weight, double* pi,
                    const PcaUnitData& unit, double* deviation,
                    int32 maxIterations = kMaxFixedPointIterations);

}  // namespace som
