/*
 * Scores one sample against each unit of the map and picks the winning grid position.
 * PcaUnitLogDensities fills one log-density per unit, and FindSubspaceWinner passes that array to
 * SelectNeighbourhoodWinner, which works on the densities and the grid shape without seeing the
 * sample.
 */
#include "pca_map/find_subspace_winner.hpp"

#include <cstddef>
#include <vector>

#include "pca_map/pca_density.hpp"
#include "student_map/neighbourhood_winner.hpp"

namespace som {

void PcaUnitLogDensities(const PcaMapView& map, const double* x, double* logLik) {
  const int32 D = map.SampleDim;
  const int32 K = map.NumUnits();
  const std::size_t d = static_cast<std::size_t>(D);
  // The five vectors PcaLogDensity works in, shared by all units of the call.
  std::vector<double> scratch(5 * d);
  // Consecutive slices of D values: for D = 3 they start at 0, 3, 6, 9 and 12.
  double* centred = scratch.data();
  double* residual = centred + d;
  double* wproj = residual + d;
  double* uproj = wproj + d;
  double* scaled = uproj + d;

  // Units must run one after another, as they share the scratch vectors; a parallel loop would
  // need a set per thread.
  for (int32 k = 0; k < K; ++k) {
    const PcaUnitData& unit = map.units[static_cast<std::size_t>(k)];
    // Without the reconstruction the residual is (x - mean) minus the projection.
    logLik[k] = PcaLogDensity(x, unit.Means, unit.W, unit.Uq, unit.Lambdaq, unit.Sigma2[0], D,
                              unit.LatentDim, 0.0, nullptr, nullptr, nullptr, centred, residual,
                              wproj, uproj, scaled);
  }
}

void FindSubspaceWinner(const PcaMapView& map, const double* x, double width, int32* WinnerRow,
                        int32* WinnerCol, double* bestScore, double* weights) {
  const int32 K = map.NumUnits();
  // A negative K cast to size_t would become a huge length, so it is treated as zero.
  std::vector<double> logLik(K > 0 ? static_cast<std::size_t>(K) : 0);
  PcaUnitLogDensities(map, x, logLik.data());
  SelectNeighbourhoodWinner(logLik.data(), map.GridRows, map.GridCols, width, WinnerRow, WinnerCol,
                            bestScore, weights);
}

}  // namespace som
