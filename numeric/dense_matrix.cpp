/*
 * Independent loops over caller-supplied arrays, with no shared state. The element-wise routines
 * form rows * cols in int32, so that product must fit; a count of zero writes nothing.
 */
#include "numeric/dense_matrix.hpp"

namespace som {

void SquaredNorm(const double* x, double* out, int32 n) {
  double s = 0.0;
  for (int32 i = 0; i < n; ++i) s = s + x[i] * x[i];
  *out = s;
}

void ScaleMatrix(double alpha, const double* A, double* B, int32 rows, int32 cols) {
  const int32 count = rows * cols;
  for (int32 i = 0; i < count; ++i) B[i] = alpha * A[i];
}

void AddMatrices(const double* A, const double* B, double* Out, int32 rows, int32 cols) {
  const int32 count = rows * cols;
  for (int32 i = 0; i < count; ++i) Out[i] = A[i] + B[i];
}

void SubtractMatrices(const double* A, const double* B, double* Out, int32 rows, int32 cols) {
  const int32 count = rows * cols;
  for (int32 i = 0; i < count; ++i) Out[i] = A[i] - B[i];
}

// With m = 2, row 1 of A is read at indices 1, 3, 5 and so on, while column j of B is contiguous.
void MultiplyMatrices(const double* A, const double* B, double* Out, int32 m, int32 k, int32 p) {
  for (int32 j = 0; j < p; ++j) {
    for (int32 i = 0; i < m; ++i) {
      double s = 0.0;
      for (int32 l = 0; l < k; ++l) s = s + A[i + m * l] * B[l + k * j];
      Out[i + m * j] = s;
    }
  }
}

// For a 2 x 3 A, element (0, 2) moves from A[4] to B[2].
void TransposeMatrix(const double* A, double* B, int32 rows, int32 cols) {
  if (rows <= 0 || cols <= 0) return;
  for (int32 j = 0; j < cols; ++j) {
    for (int32 i = 0; i < rows; ++i) B[j + cols * i] = A[i + rows * j];
  }
}

}  // namespace som
