#pragma once

#include "pca_map/pca_model.hpp"

namespace som {

// The log-density of x (map.SampleDim values) under every unit with a log-prior of 0, into
// logLik[k] for the K units in UnitIndex order.
void PcaUnitLogDensities(const PcaMapView& map, const double* x, double* logLik);

// The winner search of the probabilistic-PCA map: the log-density of x (map.SampleDim values)
// under every unit with a log-prior of 0 (Pi plays no part), then SelectNeighbourhoodWinner
// over the grid with the given width. At a win WinnerRow, WinnerCol, *bestScore and the K
// weights are written; when no position wins (a NaN log-density, an empty grid) only
// *bestScore (-DBL_MAX) is.
void FindSubspaceWinner(const PcaMapView& map, const double* x, double width, int32* WinnerRow,
                        int32* WinnerCol, double* bestScore, double* weights);

}  // namespace som
