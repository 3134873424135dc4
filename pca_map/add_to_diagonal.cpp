/*
 * Shifts a matrix diagonal by stepping n + 1 elements at a time: for n = 3, elements 0, 4 and 8.
 */
#include "pca_map/add_to_diagonal.hpp"

#include <algorithm>

namespace som {

void AddToDiagonal(double* A, double x, double* dst, int32 n) {
  if (n <= 0) return;
  double* target = A;
  if (dst != nullptr) {
    std::copy(A, A + n * n, dst);
    target = dst;
  }
  for (int32 k = 0; k < n; ++k) target[k * (n + 1)] = x + target[k * (n + 1)];
}

}  // namespace som
