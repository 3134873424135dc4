#include "student_map/condition_matrix.hpp"

#include <utility>

#include "numeric/decompositions.hpp"
#include "numeric/error_ids.hpp"

namespace som {

ConditionLimitError::ConditionLimitError(std::string matrix, std::string reason)
    : Error(error_id::kConditionLimit,
            "the " + matrix + " cannot be conditioned below 1e6 (" + reason + ")"),
      matrix_(std::move(matrix)),
      reason_(std::move(reason)) {}

namespace {
double ConditionProduct(const double* A, int32 D) {
  double norm = 0.0;
  double invNorm = 0.0;
  InverseNorm(A, nullptr, &norm, &invNorm, D, D);
  return norm * invNorm;
}
}  // namespace

void ConditionMatrix(double* A, int32 D) {
  int32 passes = 0;
  // Strictly greater: a product of exactly the limit is accepted, and NaN ends the loop.
  while (ConditionProduct(A, D) > kConditionLimit) {
    if (passes == kMaxConditionPasses) {
      throw ConditionLimitError("matrix", "still above after " +
                                              std::to_string(kMaxConditionPasses) +
                                              " passes of adding 0.1 to its diagonal");
    }
    bool changed = false;
    for (int32 i = 0; i < D; ++i) {
      double& element = A[i + D * i];
      const double before = element;
      element = before + kDiagonalLoad;
      if (element != before) changed = true;
    }
    // From 2^50 in magnitude on, 0.1 is below half a unit in the last place: without this test
    // the loop would never end.
    if (!changed) {
      throw ConditionLimitError("matrix",
                                "adding 0.1 no longer changes any diagonal element: "
                                "each is at least 2^50 in magnitude");
    }
    ++passes;
  }
}

}  // namespace som
