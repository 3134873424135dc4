#include "student_map/student_t_picker.hpp"

#include <cfloat>
#include <cstddef>
#include <vector>

#include "student_map/student_t_density.hpp"

namespace som {

void PickStudentTWinners(const std::vector<StudentTUnitData>& units, int32 D, const double* X,
                         int32 n, double* out) {
  const std::size_t K = units.size();
  const std::size_t d = D > 0 ? static_cast<std::size_t>(D) : 0;
  std::vector<double> diff(d);
  std::vector<double> cInvDiff(d);
  std::vector<double> evals(d);
  std::vector<double> evecs(d * d);
  std::vector<double> logDet(K);

  // The covariances do not change during the call: one eigen-decomposition per unit, made
  // before any sample so that a failing one ends the call even without samples.
  for (std::size_t k = 0; k < K; ++k) {
    logDet[k] = LogDeterminant(units[k].C, evals.data(), evecs.data(), D);
  }

  for (int32 i = 0; i < n; ++i) {
    const double* x = X + static_cast<std::ptrdiff_t>(i) * D;
    double best = -DBL_MAX;
    out[i] = 0.0;
    for (std::size_t k = 0; k < K; ++k) {
      double delta = 0.0;
      const StudentTUnitData& unit = units[k];
      const double L = StudentTLogDensity(x, unit.Means, unit.CInv, unit.Nu[0], logDet[k],
                                          diff.data(), cInvDiff.data(), &delta, D);
      // Strict: the first of equal units wins, and NaN or -inf never does.
      if (L > best) {
        out[i] = static_cast<double>(k + 1);
        best = L;
      }
    }
  }
}

}  // namespace som
