#pragma once

#include <string>

#include "numeric/error.hpp"
#include "numeric/types.hpp"

namespace som {

// A covariance is kept at a 2-norm condition number of at most this, so that its inverse
// stays usable.
inline constexpr double kConditionLimit = 1e6;
// Added to every diagonal element per conditioning pass: each pass lifts every eigenvalue of a
// symmetric matrix by this amount.
inline constexpr double kDiagonalLoad = 0.1;
// Conditioning gives up after this many passes. A smallest eigenvalue near 0 needs about the
// largest eigenvalue / 100 000 passes, so this bound is only met by matrices whose entries
// exceed about 1e11, far beyond any scale of data this map is meant for.
inline constexpr int32 kMaxConditionPasses = 1000000;

// Thrown when ConditionMatrix cannot bring a matrix within kConditionLimit. Carries the matrix
// role ("matrix" from ConditionMatrix itself; callers that know better rethrow with their own)
// and the reason, so that the trainer can name the unit in its message.
class ConditionLimitError : public Error {
 public:
  ConditionLimitError(std::string matrix, std::string reason);

  const std::string& matrix() const noexcept { return matrix_; }
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string matrix_;
  std::string reason_;
};

// Adds kDiagonalLoad to the diagonal of the D x D matrix A, in place, until the product of its
// largest singular value and its reciprocal smallest one is at most kConditionLimit (a NaN
// product, e.g. of the zero matrix, ends at once). Throws ConditionLimitError (kConditionLimit)
// when a pass leaves every diagonal element unchanged (all at least 2^50 in magnitude) or after
// kMaxConditionPasses passes.
void ConditionMatrix(double* A, int32 D);

}  // namespace som
