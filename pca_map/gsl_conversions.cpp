/*
 * Moves matrices between column-major arrays and GSL's row-major storage, and hands out GSL
 * objects in owners that free them.
 */
#include "pca_map/gsl_conversions.hpp"

#include <gsl/gsl_errno.h>

#include <algorithm>
#include <cstddef>

namespace som {
namespace {

std::size_t GslSize(int32 n) {
  return static_cast<std::size_t>(std::max<int32>(n, 0));
}

}  // namespace

GslMatrix AllocateGslMatrix(int32 rows, int32 cols) {
  return GslMatrix(gsl_matrix_alloc(GslSize(rows), GslSize(cols)));
}

GslVector AllocateGslVector(int32 n) {
  return GslVector(gsl_vector_alloc(GslSize(n)));
}

GslEigenWorkspace AllocateGslEigenWorkspace(int32 n) {
  return GslEigenWorkspace(gsl_eigen_symmv_alloc(GslSize(n)));
}

GslMatrix MatrixToGsl(const double* A, int32 NumRows, int32 NumCols) {
  if (NumRows < 1 || NumCols < 1) {
    // gsl_error returns whenever the installed handler does, as the one set by GslErrorGuard does,
    // so the empty owner has to be returned explicitly.
    gsl_error("matrix dimension must be positive integer", __FILE__, __LINE__, GSL_EINVAL);
    return GslMatrix();
  }
  GslMatrix m = AllocateGslMatrix(NumRows, NumCols);
  if (!m) return m;
  for (int32 c = 0; c < NumCols; ++c) {
    for (int32 r = 0; r < NumRows; ++r) {
      // Copied element by element because the two layouts differ: with NumRows = 3, A[7] goes to
      // row 1, column 2.
      gsl_matrix_set(m.get(), static_cast<std::size_t>(r), static_cast<std::size_t>(c),
                     A[r + NumRows * c]);
    }
  }
  return m;
}

void GslToMatrix(const gsl_matrix* m, double* out) {
  const std::size_t rows = m->size1;
  const std::size_t cols = m->size2;
  for (std::size_t c = 0; c < cols; ++c) {
    // gsl_matrix_get honours the row stride tda, so m may also be a view into a larger matrix.
    for (std::size_t r = 0; r < rows; ++r) out[r + rows * c] = gsl_matrix_get(m, r, c);
  }
}

}  // namespace som
