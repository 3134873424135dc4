/*
 * Scores one sample against a whole Student-t map and turns the scores into a winning grid
 * position. One log-density per unit is computed first, and the neighbourhood scoring then works
 * from those numbers and the grid shape alone. Squared distances go straight into the caller's
 * array.
 */
#include "student_map/find_winner.hpp"

#include <cstddef>
#include <vector>

#include "student_map/neighbourhood_winner.hpp"
#include "student_map/student_t_density.hpp"

namespace som {

void StudentTUnitLogDensities(const StudentTMapView& map, const double* x, double* logLik,
                              double* delta) {
  const int32 D = map.SampleDim;
  const int32 K = map.NumUnits();
  // A zero or negative D or K gives empty buffers, not a huge size_t.
  const std::size_t d = D > 0 ? static_cast<std::size_t>(D) : 0;
  const std::size_t count = K > 0 ? static_cast<std::size_t>(K) : 0;
  std::vector<double> diff(d);
  std::vector<double> cInvDiff(d);
  std::vector<double> evals(d);
  std::vector<double> evecs(d * d);

  // k = row + GridRows * col runs through the columns of the grid, rows inner. The
  // log-determinants are taken afresh: the trainer changes every covariance at every step.
  for (std::size_t k = 0; k < count; ++k) {
    const StudentTUnitData& unit = map.units[k];
    // The log-determinant comes from C but the distance from CInv, so the density is right only
    // while CInv is the inverse of the current C.
    const double logDet = LogDeterminant(unit.C, evals.data(), evecs.data(), D);
    logLik[k] = StudentTLogDensity(x, unit.Means, unit.CInv, unit.Nu[0], logDet, diff.data(),
                                   cInvDiff.data(), delta + k, D);
  }
}

void FindWinner(const StudentTMapView& map, const double* x, double width, int32* WinnerRow,
                int32* WinnerCol, double* bestScore, double* weights, double* delta) {
  const int32 K = map.NumUnits();
  std::vector<double> logLik(K > 0 ? static_cast<std::size_t>(K) : 0);
  StudentTUnitLogDensities(map, x, logLik.data(), delta);
  SelectNeighbourhoodWinner(logLik.data(), map.GridRows, map.GridCols, width, WinnerRow, WinnerCol,
                            bestScore, weights);
}

}  // namespace som
