#pragma once

#include <mex.h>

#include "pca_map/pca_model.hpp"

namespace som::mex {

// What the scorer reads of a probabilistic-PCA model struct, checked for sample dimension D:
// the grid (from Sigma2) and per unit Means, W (its column count is the unit's latent
// dimension q, 1 <= q <= D), Uq, Lambdaq, Sigma2, MInv, with Pi.
PcaMapView ReadPcaScoringModel(const mxArray* model, int32 D);

// Every field the trainer reads and writes, checked: Samples (D x N) gives D and N; M, R,
// SumDevMeanXN, SumMeanXNXNT and NumVictories are added. The view points into `model`.
PcaMapView ReadPcaMap(const mxArray* model);

// The sample dimension of the model: the row count of its Samples.
int32 PcaModelDimension(const mxArray* model);

}  // namespace som::mex
